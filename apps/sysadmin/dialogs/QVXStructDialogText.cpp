// Shared texts of the system structure dialogs.
#include "apps/sysadmin/dialogs/QVXStructDialogText.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include "apps/home/settings/QVXEditLimit.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;

// Converts outlines between stored CR LF lines and the edit's line feeds, and names keyword source
// types. The byte limit builds on both conversions: it measures the stored form, cuts that, and
// shows the result again.
std::string QVXOutlineForEdit(const std::string& stored) {
    std::string out;
    out.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        // A CR is dropped just before a line feed; a lone CR is kept.
        if (stored[i] == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n') continue;
        out += stored[i];
    }
    return out;
}

std::string QVXOutlineFromEdit(const std::string& shown) {
    std::string out;
    out.reserve(shown.size());
    for (char c : shown) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

void QVXLimitPlainTextBytes(QPlainTextEdit* edit, size_t maxBytes) {
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, maxBytes] {
        const std::string stored = QVXOutlineFromEdit(platform::ui::FromQString(edit->toPlainText()));
        // setPlainText below raises textChanged again; that nested run finds the text within the
        // limit and stops here.
        if (stored.size() <= maxBytes) return;
        // With maxBytes 3, "ab" and a line end take 4 bytes; the cut leaves "ab" and CR, and the
        // CR goes too.
        std::string cut = QVXCutToBytes(stored, maxBytes);
        // Never half a line end.
        if (!cut.empty() && cut.back() == '\r') cut.pop_back();
        edit->setPlainText(platform::ui::ToQString(QVXOutlineForEdit(cut)));
        edit->moveCursor(QTextCursor::End);
    });
}

std::string QVXKeywordSourceText(int type) {
    switch (type) {
        case 0: return sjis("なし");
        case 1: return sjis("システム");
        case 2: return sjis("利用者");
        case 3: return sjis("コメント");
        case 4: return "VRN";
        case 5: return sjis("コメント（プログラム注記）");
        case 6: return sjis("コメント（クラス注記）");
        case 10: return sjis("コメント（二次入口点注記）");
        case 11: return sjis("コメント（ファイル注記）");
        case 14: return sjis("登録集");
        default: return {};
    }
}
