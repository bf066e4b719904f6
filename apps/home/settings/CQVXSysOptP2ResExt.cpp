// The system option sheet's extension page.
#include "apps/home/settings/CQVXSysOptP2ResExt.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/home/settings/QVXEditLimit.h"
#include "foundation/check/CQVXNameCheck.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"
#include "sysstore/QVXPrintDefUTF32.h"

using platform::text::sjis;
using platform::ui::FromQString;
using platform::ui::MakeControl;
using platform::ui::ToQString;

namespace {

// Edits eight extension settings, each a single extension or a quoted list. One index from the
// Field enum ties together the label texts, the control ids and m_strExt, so their order must
// agree. OnInitDialog fills the fields from m_strExt, and OnKillActive checks all of them before
// it replaces the array. The form definition value is split into two fields when it is set and
// joined again when it is read. This limit is in bytes and holds for each field.
constexpr size_t kMaxExt = 256;

struct FieldText {
    const char* label;
    const char* name;  // in messages
};

// The rows must stay in the order of the Field enum, which is used as the index here.
const FieldText kFieldTexts[CQVXSysOptP2ResExt::kFields] = {
    {"プログラム定義ファイル(&C)：", "プログラム定義ファイルの拡張子"},
    {"クラス定義ファイル(&L)：", "クラス定義ファイルの拡張子"},
    {"メソッド定義ファイル(&M)：", "メソッド定義ファイルの拡張子"},
    {"COBOL登録集(&B)：", "COBOL登録集の拡張子"},
    {"ファイル定義体(&F)：", "ファイル定義体の拡張子"},
    {"画面定義体(&D)：", "画面定義体の拡張子"},
    {"帳票定義体(&P)：", "帳票定義体の拡張子"},
    {"UTF32用帳票定義体(&U)：", "UTF32用帳票定義体の拡張子"},
};

// A separator or a bar in the text, looked for in whole characters so that
// the trail byte of a double-byte character is never one.
bool HoldsPathCharacter(const std::string& text) {
    for (size_t i = 0; i < text.size(); i = platform::text::NextChar(text, i)) {
        // In Shift-JIS a trail byte can equal a backslash: the pair 0x95 0x5C is one character,
        // and a plain byte search would take its second half for a separator.
        if (platform::text::CharLen(text, i) != 1) continue;
        if (text[i] == '/' || text[i] == '\\' || text[i] == '|') return true;
    }
    return false;
}

}  // namespace

// The UTF-32 form field starts empty, and OnKillActive refuses an empty field, so it needs a value
// before the page can be left.
CQVXSysOptP2ResExt::CQVXSysOptP2ResExt(CQVXSettingsHost* host, const QVXSysOptIds& ids)
    : CQVXSettingsPage(host, ids.nExtPage, sjis("資産の拡張子"), "HP_ADM_0419"),
      m_ids(ids),
      m_strExt{"COB", "COB", "COB", "\"COB\"\"CBL\"\"COBOL\"", "FFD", "SMD", "\"SMD\"\"PMD\"\"SMU\"\"PMU\"",
               ""} {}

void CQVXSysOptP2ResExt::SetPrintDefExt(const std::string& value) {
    // Splitting into locals keeps both fields untouched when the split fails.
    std::string plain, utf32;
    if (QVXSplitUTF32(value, plain, utf32, false, false)) {
        m_strExt[kPrintDef] = plain;
        m_strExt[kUtf32PrintDef] = utf32;
    } else {
        m_strExt[kPrintDef] = value;
    }
}

std::string CQVXSysOptP2ResExt::GetPrintDefExt() const {
    return QVXJoinUTF32(m_strExt[kPrintDef], m_strExt[kUtf32PrintDef], true);
}

bool CQVXSysOptP2ResExt::OnInitDialog() {
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < kFields; ++i) {
        const QString label = ToQString(sjis(kFieldTexts[i].label));
        QLabel* caption = m_ids.nExtLabel[i] ? MakeControl<QLabel>(this, m_ids.nExtLabel[i], label)
                                             : new QLabel(label, this);
        auto* edit = MakeControl<QLineEdit>(this, m_ids.nExt[i]);
        caption->setBuddy(edit);
        QVXLimitEditBytes(edit, kMaxExt);
        edit->setText(ToQString(m_strExt[i]));
        edit->setMinimumWidth(300);
        // Typed letters become small ones; a double-byte character is kept.
        connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
            const std::string bytes = FromQString(text);
            const std::string lower = platform::text::ToLowerAscii(bytes);
            // Returns early when nothing changed, because setText clears the undo history and
            // moves the cursor.
            if (lower == bytes) return;
            const int cursor = edit->cursorPosition();
            edit->setText(ToQString(lower));
            edit->setCursorPosition(cursor);
        });
        grid->addWidget(caption, i, 0);
        grid->addWidget(edit, i, 1);
        // Fields 0 to 4, up to the file definitions, are greyed out; 5 to 7 stay open.
        if (m_bDefinitionsOnly && i < kDisplayDef) {
            caption->setEnabled(false);
            edit->setEnabled(false);
        }
    }
    grid->setRowStretch(kFields, 1);
    return true;
}

// Puts the field's name into the message, or shows the name alone without a host, and returns
// false for OnKillActive to pass on.
bool CQVXSysOptP2ResExt::Refuse(const char* id, Field field) {
    const std::string name = sjis(kFieldTexts[field].name);
    Message(id, GetHost() ? GetHost()->FormatMessage(id, name) : name);
    if (QWidget* edit = GetDlgItem(m_ids.nExt[field])) edit->setFocus();
    return false;
}

// Gathers the texts in a local array and stores them together at the end. A refusal at the last
// field therefore leaves all eight stored values as they were, including those that had passed.
bool CQVXSysOptP2ResExt::OnKillActive() {
    std::array<std::string, kFields> texts;
    for (int i = 0; i < kFields; ++i) {
        const auto field = static_cast<Field>(i);
        auto* edit = GetDlgItemAs<QLineEdit>(m_ids.nExt[i]);
        // If a control is not found, the stored value takes its place and is checked like typed
        // text.
        texts[i] = edit ? FromQString(edit->text()) : m_strExt[i];
        const std::string& text = texts[i];
        if (text.empty()) return Refuse("MS_COM_0115", field);
        CQVXNameCheck check;
        const uint8_t rc = check.CheckWildCard(text);
        if (rc == QVX_CHECK_SYNTAX) return Refuse("MS_COM_0112", field);
        if (rc == QVX_CHECK_DUPLICATE) return Refuse("MS_COM_0113", field);
        const std::string trimmed = platform::text::Trim(text);
        const bool quoted = !trimmed.empty() && trimmed[0] == '"';
        // An unquoted text is searched for path characters, and so is a quoted one that has a
        // second quote: in "COB""CBL" the search from position 1 finds it at 4. A text whose only
        // quote is the opening one skips this test.
        if ((!quoted || trimmed.find('"', 1) != std::string::npos) && HoldsPathCharacter(trimmed))
            return Refuse("MS_COM_0112", field);
    }
    m_strExt = texts;
    return true;
}
