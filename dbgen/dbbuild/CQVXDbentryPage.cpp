// Copy-library expansion page: the rows of the members to copy, their
// settings, and on Next the option file, the copy program and the compile.
#include "dbgen/dbbuild/CQVXDbentryPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstring>
#include <ctime>

#include "dbgen/dbbuild/CQVXDbEncodeDlg.h"
#include "dbgen/dbbuild/CQVXDbPropSheet.h"
#include "dbgen/dbbuild/CQVXDbcompileDlg.h"
#include "dbgen/dbbuild/CQVXDbdefentryDlg.h"
#include "dbgen/dbbuild/QVXDbBuild.h"
#include "dbgen/devlink/CQVXEntInterface.h"
#include "foundation/check/CQVXOperateString.h"
#include "platform/except/exceptions.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/shell_open.h"

using platform::ui::FromQString;
using platform::ui::ToQString;

namespace {

// The order matters twice: a section's number is its index plus one, and WriteCopyProgram emits
// sections 1 to 7 in this order. The texts also serve as the values of the section column, which
// QVXSectionNumber turns back into numbers, so both directions depend on the exact spelling.
const char* const kSections[QVX_SECTION_COUNT] = {
    "BASED-STORAGE SECTION.", "FILE SECTION.",   "WORKING-STORAGE SECTION.", "CONSTANT SECTION.",
    "LINKAGE SECTION.",       "REPORT SECTION.", "SCREEN SECTION.",          "ENVIRONMENT DIVISION.",
};

// The length is tested first, so a line shorter than the key never matches. The key has to stand
// at the very start of the line: leading blanks prevent a match.
bool StartsNoCase(const std::string& line, const char* key) {
    const size_t n = std::strlen(key);
    return line.size() >= n && platform::text::EqualsNoCase(std::string_view(line).substr(0, n), key);
}

// The lines of a text file with their ends removed; false when it cannot
// be read.
bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
    try {
        platform::fs::File file(path, platform::fs::File::modeRead | platform::fs::File::shareDenyWrite);
        std::string bytes;
        char buffer[4096];
        // The whole file is read before the first line is split off, so a read error leaves the
        // caller's list as it was.
        for (size_t n; (n = file.Read(buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
        size_t pos = 0;
        // A final line end adds no empty line, and a last line without one is still taken:
        // "A\r\nB\n" and "A\r\nB" both give A and B.
        while (pos < bytes.size()) {
            size_t eol = bytes.find('\n', pos);
            std::string line = bytes.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(std::move(line));
            if (eol == std::string::npos) break;
            pos = eol + 1;
        }
    } catch (const platform::FileException&) {
        return false;
    }
    return true;
}

// Text files of the compile are written with CR LF, as text mode did.
std::string WithCrLf(const std::string& text) {
    // Each LF gets a CR before it without a look at what precedes it, so the text passed in must
    // have bare LF ends. ReadLines strips the CR of the template lines, which keeps them from
    // being doubled here.
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The first "%s" or "%S" of the pattern replaced by the text, as it is.
std::string FillPattern(const std::string& pattern, const std::string& text) {
    const size_t lower = pattern.find("%s"), upper = pattern.find("%S");
    // find gives npos, the largest size_t, for a form that is absent, so the smaller value is the
    // first placeholder present, and npos only when there is neither.
    const size_t at = std::min(lower, upper);
    if (at == std::string::npos) return pattern;
    // Plain joining instead of a printf call leaves percent signs in the text or in the rest of
    // the pattern as they are. The 2 is the length of the placeholder.
    return pattern.substr(0, at) + text + pattern.substr(at + 2);
}

bool IsPlaceholderLine(const std::string& line) {
    return line.find("%s") != std::string::npos || line.find("%S") != std::string::npos;
}

// The extension of a file name from its last dot, lower-cased.
std::string LowerExtension(const std::string& fileName) {
    // "A.B.CBL" gives "cbl"; a name without a dot, or one ending in a dot, gives an empty
    // extension.
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? std::string() : platform::text::ToLowerAscii(fileName.substr(dot + 1));
}

}  // namespace

const char* QVXSectionText(int number) {
    // An entry whose section number is still 0 is therefore shown under section 3.
    return number >= 1 && number <= QVX_SECTION_COUNT ? kSections[number - 1] : kSections[2];
}

// The comparison is exact, including case and the final period: "LINKAGE SECTION." gives 5,
// "LINKAGE SECTION" gives 0. Callers must test for 0 before they use the number less one as an
// index.
int QVXSectionNumber(const std::string& text) {
    for (int i = 0; i < QVX_SECTION_COUNT; ++i)
        if (text == kSections[i]) return i + 1;
    return 0;
}

// The page keeps a plain pointer to the sheet and its methods dereference it directly, so the
// sheet must not be null and must outlive the page.
CQVXDbentryPage::CQVXDbentryPage(CQVXDbPropSheet* sheet) : PropertyPage(IDD), m_pSheet(sheet) {}

CQVXDbentryPage::~CQVXDbentryPage() = default;

// LoadRows stores the address of the entry as an integer in the file column's user data. The row
// does not own the entry, so the pointer holds only while the interface keeps that entry. A null
// row gives null, as does a row without this data.
CQVXEntEntryFiles* CQVXDbentryPage::RowEntry(const QTreeWidgetItem* row) {
    return row ? reinterpret_cast<CQVXEntEntryFiles*>(row->data(COL_FILE, Qt::UserRole).value<quintptr>())
               : nullptr;
}

int CQVXDbentryPage::ShowMessage(const char* id) {
    // Without a message map nothing is shown and the answer is 0, which OnDelete treats as a
    // refusal.
    return m_pSheet->m_pMsgMap ? m_pSheet->m_pMsgMap->ShowMessageWindow(id) : 0;
}

bool CQVXDbentryPage::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    auto* listGroup = new QGroupBox(QString::fromUtf8("登録集展開指示一覧"), this);
    auto* listLayout = new QGridLayout(listGroup);
    m_List = platform::ui::MakeControl<QTreeWidget>(listGroup, IDC_LIST);
    m_List->setRootIsDecorated(false);
    m_List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_List->setColumnCount(COL_COUNT);
    m_List->setHeaderLabels(
        {ToQString(QVXDbString(IDS_DBB_COL_FILE)), ToQString(QVXDbString(IDS_DBB_COL_FOLDER)),
         ToQString(QVXDbString(IDS_DBB_COL_SECTION)), ToQString(QVXDbString(IDS_DBB_COL_RECORD)),
         ToQString(QVXDbString(IDS_DBB_COL_REPLACE))});
    const int widths[COL_COUNT] = {80, 120, 120, 64, 120};
    for (int c = 0; c < COL_COUNT; ++c) m_List->setColumnWidth(c, widths[c]);
    auto* settings =
        platform::ui::MakeControl<QPushButton>(listGroup, IDC_SETTINGS, QString::fromUtf8("設定(&S)..."));
    auto* view =
        platform::ui::MakeControl<QPushButton>(listGroup, IDC_VIEW, QString::fromUtf8("表示(&E)..."));
    auto* remove =
        platform::ui::MakeControl<QPushButton>(listGroup, IDC_DELETE, QString::fromUtf8("削除(&D)..."));
    listLayout->addWidget(m_List, 0, 0, 4, 1);
    listLayout->addWidget(settings, 0, 1);
    listLayout->addWidget(view, 1, 1);
    listLayout->addWidget(remove, 2, 1);
    layout->addWidget(listGroup, 1);

    auto* bottom = new QHBoxLayout;
    auto* formatGroup = new QGroupBox(QString::fromUtf8("正書法の種類"), this);
    auto* formatLayout = new QHBoxLayout(formatGroup);
    auto* fixed =
        platform::ui::MakeControl<QRadioButton>(formatGroup, IDC_FIXED, QString::fromUtf8("固定長(&F)"));
    auto* variable =
        platform::ui::MakeControl<QRadioButton>(formatGroup, IDC_VARIABLE, QString::fromUtf8("可変長(&V)"));
    auto* free =
        platform::ui::MakeControl<QRadioButton>(formatGroup, IDC_FREE, QString::fromUtf8("自由形式(&I)"));
    formatLayout->addWidget(fixed);
    formatLayout->addWidget(variable);
    formatLayout->addWidget(free);
    auto* encode =
        platform::ui::MakeControl<QPushButton>(this, IDC_ENCODE, QString::fromUtf8("ENCODE指定(&H)..."));
    bottom->addWidget(formatGroup, 1);
    bottom->addWidget(encode);
    layout->addLayout(bottom);

    connect(settings, &QPushButton::clicked, this, [this] { OnSettings(); });
    connect(view, &QPushButton::clicked, this, [this] { OnView(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(fixed, &QRadioButton::clicked, this, [this] { OnFixedFormat(); });
    connect(variable, &QRadioButton::clicked, this, [this] { OnVariableFormat(); });
    connect(free, &QRadioButton::clicked, this, [this] { OnFreeFormat(); });
    connect(encode, &QPushButton::clicked, this, [this] { OnEncode(); });

    // Checking a radio button from code does not emit clicked, so the handler does not run and the
    // text has to be set here to agree with the button. The line end belongs to the value, because
    // WriteCompileOptionFile adds none after it.
    m_strSourceFormat = "FREE,VAR\n";
    variable->setChecked(true);
    return true;
}

void CQVXDbentryPage::EmptySectionLists() {
    for (auto& list : m_SectionLists) list.clear();
}

void CQVXDbentryPage::LoadRows() {
    // The section lists are emptied even when there is no list control or interface, so items of
    // an earlier run cannot end up in the next program.
    EmptySectionLists();
    if (!m_List) return;
    m_List->clear();
    CQVXEntInterface* ent = m_pSheet->m_pExpInterface;
    if (!ent) return;
    for (const auto& e : ent->m_EntryFiles) {
        // A nonzero mark is what OnWizardNext gives an entry whose row was deleted, so such a row
        // does not come back on activation. The kind is a bit mask, and one of the three bits is
        // enough.
        if (e->m_byMark != 0 || !(e->m_nKind & (QVX_KIND_COPY | QVX_KIND_FILEDEF | QVX_KIND_FORM))) continue;
        auto* row = new QTreeWidgetItem(m_List);
        row->setText(COL_FILE, ToQString(e->m_strFileName));
        // The record and replacing columns are not filled here, so they start empty after each
        // rebuild.
        row->setData(COL_FILE, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(e.get())));
        row->setText(COL_FOLDER, ToQString(e->m_strFolder));
        row->setText(COL_SECTION, QString::fromLatin1(QVXSectionText(e->m_bySection)));
    }
}

bool CQVXDbentryPage::OnSetActive() {
    // Activation rebuilds the list, so row pointers taken earlier are no longer valid after it.
    LoadRows();
    if (GetSheet()) GetSheet()->SetWizardButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    return true;
}

std::vector<QTreeWidgetItem*> CQVXDbentryPage::SelectedRows() const {
    std::vector<QTreeWidgetItem*> rows;
    // Walking the list gives the rows in display order, not in the order of selection, so front()
    // is the topmost selected row.
    for (int i = 0; i < m_List->topLevelItemCount(); ++i)
        if (m_List->topLevelItem(i)->isSelected()) rows.push_back(m_List->topLevelItem(i));
    return rows;
}

void CQVXDbentryPage::OnSettings() {
    const std::vector<QTreeWidgetItem*> rows = SelectedRows();
    if (rows.empty()) {
        ShowMessage("MS_DBM_0104");
        return;
    }
    CQVXDbdefentryDlg dialog(m_pSheet, this);
    const std::string section = FromQString(rows.front()->text(COL_SECTION));
    const int number = QVXSectionNumber(section);
    // The dialog counts sections from 0 and the page from 1: "LINKAGE SECTION." is number 5 here
    // and 4 in the dialog. A text that names no section starts at 0.
    dialog.m_nSection = number > 0 ? number - 1 : 0;
    dialog.m_strSection = section;
    dialog.m_strRecord = FromQString(rows.front()->text(COL_RECORD));
    dialog.m_strReplace = FromQString(rows.front()->text(COL_REPLACE));
    if (dialog.DoModal() != platform::ui::IDOK) return;
    // The dialog starts with the values of the topmost row, and OK writes all three values to
    // every selected row, replacing what the others had.
    for (QTreeWidgetItem* row : rows) {
        row->setText(COL_SECTION, ToQString(dialog.m_strSection));
        row->setText(COL_RECORD, ToQString(dialog.m_strRecord));
        row->setText(COL_REPLACE, ToQString(dialog.m_strReplace));
    }
}

void CQVXDbentryPage::OnView() {
    const std::vector<QTreeWidgetItem*> rows = SelectedRows();
    if (rows.empty()) {
        ShowMessage("MS_DBM_0104");
        return;
    }
    if (rows.size() > 1) {
        ShowMessage("MS_DBM_ERR_0238");
        return;
    }
    const CQVXEntEntryFiles* entry = RowEntry(rows.front());
    if (!entry) return;
    // Only a failed open goes on; the file is then looked up to tell a missing file from one that
    // no application can open.
    if (platform::ui::ShellOpen(entry->m_strPath, std::string())) return;
    const char* text = platform::fs::Exists(entry->m_strPath)
                           ? "There is no application associated with the given filename extension."
                           : "The specified file was not found.";
    platform::ui::MessageBox(this, text, std::string(), platform::ui::MB_OK);
}

void CQVXDbentryPage::DeleteSelectedRows() {
    // SelectedRows returns a separate vector, so deleting while looping is sound. Deleting a
    // QTreeWidgetItem also takes it out of its tree. The entry behind the row stays; OnWizardNext
    // marks it later because its row is gone.
    for (QTreeWidgetItem* row : SelectedRows()) delete row;
}

void CQVXDbentryPage::OnDelete() {
    if (SelectedRows().empty()) {
        ShowMessage("MS_DBM_0103");
        return;
    }
    if (ShowMessage("MS_DBM_0005") != platform::ui::IDOK) return;
    DeleteSelectedRows();
}

void CQVXDbentryPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) DeleteSelectedRows();
    // The base class receives the key as well, including Delete after the rows are gone.
    PropertyPage::keyPressEvent(event);
}

void CQVXDbentryPage::OnFixedFormat() {
    m_strSourceFormat = "FREE,FIX\n";
}

void CQVXDbentryPage::OnVariableFormat() {
    m_strSourceFormat = "FREE,VAR\n";
}

void CQVXDbentryPage::OnFreeFormat() {
    m_strSourceFormat = "FREE,FREE\n";
}

void CQVXDbentryPage::OnEncode() {
    CQVXDbEncodeDlg dialog(m_pSheet, this);
    dialog.m_strAlnum = m_strAlnumEncoding;
    dialog.m_strJapanese = m_strJapaneseEncoding;
    dialog.m_strEndian = m_strEndian;
    if (dialog.DoModal() != platform::ui::IDOK) return;
    m_strAlnumEncoding = dialog.m_strAlnum;
    m_strJapaneseEncoding = dialog.m_strJapanese;
    m_strEndian = dialog.m_strEndian;
    // The endian part is written only when the Japanese encoding is not SJIS: SJIS for both gives
    // "SJIS,SJIS". The value carries its own line end, and it stays empty, which means no ENCODE
    // line, until the dialog is confirmed once.
    m_strEncodeValue = m_strJapaneseEncoding != "SJIS"
                           ? m_strAlnumEncoding + "," + m_strJapaneseEncoding + "," + m_strEndian + "\n"
                           : m_strAlnumEncoding + "," + m_strJapaneseEncoding + "\n";
}

bool CQVXDbentryPage::OnCommandHelp() {
    if (m_pSheet->m_pHelpMap)
        m_pSheet->m_pHelpMap->ShowHelpWindow(m_pSheet->m_bAutomatic ? "HP_TOP_5040" : "HP_WRK_0303");
    return true;
}

bool CQVXDbentryPage::OnApply() {
    if (GetSheet()) GetSheet()->SetWizardButtons(platform::ui::PSWIZB_BACK);
    return PropertyPage::OnApply();
}

void CQVXDbentryPage::DeleteWorkFiles() {
    // The sheet holds names relative to the work folder. An empty name is skipped, since the path
    // would otherwise be the folder itself.
    for (const std::string* name :
         {&m_pSheet->m_strCopyProgram, &m_pSheet->m_strOptionFile, &m_pSheet->m_strCompileLog})
        if (!name->empty()) platform::fs::RemoveFile(m_pSheet->m_strWorkFolder + *name);
}

void CQVXDbentryPage::OnCancel() {
    DeleteWorkFiles();
    PropertyPage::OnCancel();
}

std::string CQVXDbentryPage::RunStamp() {
    // The option file, the log and the program must share one stem, so the first result is kept
    // until OnWizardNext clears it for a new run.
    if (!m_strRunStamp.empty()) return m_strRunStamp;
    // POSIX does not require localtime_r to read the time zone settings, so tzset is called first.
    tzset();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int start = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    // The files of an earlier run (of this or another program) keep their
    // names: the next free second is taken instead.
    for (int step = 0; step < 86400; ++step) {
        // The search wraps at midnight: a start at 23:59:59 is 86399, and if that is taken the
        // next step gives 0 and "TEMP000000". Each second of the day is tried once.
        const int t = (start + step) % 86400;
        const std::string stamp = platform::text::Format("TEMP%02d%02d%02d", t / 3600, t / 60 % 60, t % 60);
        bool taken = false;
        for (const char* ext : {".cob", ".cbi", ".txt", ".sai"})
            taken = taken || platform::fs::Exists(m_pSheet->m_strWorkFolder + stamp + ext);
        if (!taken) return m_strRunStamp = stamp;
    }
    // Reached only when every second of the day is taken; the current time is then used although
    // files of that name exist.
    return m_strRunStamp =
               platform::text::Format("TEMP%02d%02d%02d", local.tm_hour, local.tm_min, local.tm_sec);
}

void CQVXDbentryPage::WriteCompileOptionFile() {
    const std::string stamp = RunStamp();
    m_pSheet->m_strOptionFile = stamp + ".cbi";
    m_pSheet->m_strCompileLog = stamp + ".txt";
    // The suffix lists come from the sheet's own interface when there is one, while the rows were
    // loaded from m_pExpInterface.
    CQVXEntInterface* ent = m_pSheet->m_pOwnInterface ? m_pSheet->m_pOwnInterface : m_pSheet->m_pExpInterface;
    const std::string copyExt = ent ? platform::text::ToLowerAscii(ent->m_strCopyExt) : std::string();
    const std::string fileExt = ent ? platform::text::ToLowerAscii(ent->m_strFileDefExt) : std::string();
    const std::string screenExt = ent ? platform::text::ToLowerAscii(ent->m_strScreenDefExt) : std::string();
    const std::string formExt = ent ? platform::text::ToLowerAscii(ent->m_strFormDefExt) : std::string();

    std::vector<std::string> lib, formLib, fileLib;
    // Each folder is listed once, ignoring case; the return leaves only the lambda, not the
    // method.
    auto collect = [](std::vector<std::string>& list, const std::string& folder) {
        for (const std::string& f : list)
            if (platform::text::EqualsNoCase(f, folder)) return;
        list.push_back(folder);
    };
    for (int i = 0; m_List && i < m_List->topLevelItemCount(); ++i) {
        const CQVXEntEntryFiles* entry = RowEntry(m_List->topLevelItem(i));
        if (!entry) continue;
        const std::string ext = LowerExtension(entry->m_strFileName);
        // Whole quoted items are compared, never parts of the list's text.
        const bool c = MatchExtension(copyExt, ext), s = MatchExtension(screenExt, ext),
                   f = MatchExtension(fileExt, ext), m = MatchExtension(formExt, ext);
        // An extension may stand in several lists. Form comes before file, file before screen, and
        // copy counts only when no other list has it: one in both the copy and the form list goes
        // to FORMLIB. WriteCopyProgram tests in the same order, and the two must agree, or a COPY
        // names a library whose folder was not given.
        if (c && !s && !f && !m)
            collect(lib, entry->m_strFolder);
        else if (m || (s && !f))
            collect(formLib, entry->m_strFolder);
        else if (f)
            collect(fileLib, entry->m_strFolder);
    }
    auto value = [](const std::vector<std::string>& folders) {
        std::string v;
        // Folders come out in reverse of the order they were found, each in quotes: rows from A
        // and then B give "B";"A". No folders give an empty text, which the code below tests for.
        for (auto it = folders.rbegin(); it != folders.rend(); ++it)
            v += (v.empty() ? "\"" : ";\"") + *it + "\"";
        return v;
    };
    const std::string libValue = value(lib), formValue = value(formLib), fileValue = value(fileLib);

    std::vector<std::string> lines;
    if (!ReadLines(platform::fs::ResolveCaseInsensitive(m_pSheet->m_strDefaultFolder + "/Default.cbi"),
                   lines)) {
        ShowMessage("MS_DBM_ERR_0224");
        return;
    }
    std::string out;
    bool objectSeen = false, saiSeen = false, srfSeen = false, libSeen = false, formSeen = false,
         fileSeen = false;
    for (const std::string& line : lines) {
        // The template's own folders stay in front and the new ones follow a semicolon: LIB="S"
        // with B and A becomes LIB="S";"B";"A". With no folder of that kind the template line is
        // left out altogether.
        auto keyed = [&](bool& seen, const std::string& v) {
            seen = true;
            if (!v.empty()) out += line + ";" + v + "\n";
        };
        if (StartsNoCase(line, "OBJECT=")) {
            out += "OBJECT=No\n";
            objectSeen = true;
        } else if (StartsNoCase(line, "SAI=")) {
            out += "SAI=Yes\n";
            saiSeen = true;
        } else if (StartsNoCase(line, "LIB=")) {
            keyed(libSeen, libValue);
        } else if (StartsNoCase(line, "FORMLIB=")) {
            keyed(formSeen, formValue);
        } else if (StartsNoCase(line, "FILELIB=")) {
            keyed(fileSeen, fileValue);
        } else if (StartsNoCase(line, "SRF=")) {
            out += "SRF=" + m_strSourceFormat;
            srfSeen = true;
        } else if (StartsNoCase(line, "LIBEXT") || StartsNoCase(line, "FILEEX") ||
                   StartsNoCase(line, "VKAD_SUFFIX=")) {
            // Dropped: the suffixes are written below.
        } else {
            out += line + "\n";
        }
    }
    // Settings the template did not contain are added here; the flags prevent a second line for
    // those already handled.
    if (!objectSeen) out += "OBJECT=No\n";
    if (!saiSeen) out += "SAI=Yes\n";
    if (!libSeen && !libValue.empty()) out += "LIB=" + libValue + "\n";
    if (!formSeen && !formValue.empty()) out += "FORMLIB=" + formValue + "\n";
    if (!fileSeen && !fileValue.empty()) out += "FILELIB=" + fileValue + "\n";
    if (!srfSeen) out += "SRF=" + m_strSourceFormat;
    if (!formValue.empty()) out += "VKAD_SUFFIX=" + MakeVkadSuffix(screenExt, formExt) + "\n";
    auto suffixes = [](const std::string& key, const std::string& list) {
        std::vector<std::string> items, kept;
        CQVXOperateString().StringToArray(list, &items);
        for (std::string item : items) {
            // For an item of blanks only, find_first_not_of gives npos and the erase removes
            // everything, so the item is skipped by the next test.
            item.erase(0, item.find_first_not_of(' '));
            if (item.empty()) continue;
            if (item[0] == ',') item.erase(0, 1);
            bool seen = false;
            // The first occurrence is kept, so the order of the list survives the removal of
            // duplicates.
            for (const std::string& k : kept) seen = seen || k == item;
            if (!seen) kept.push_back(item);
        }
        if (kept.empty()) return std::string();
        std::string line = key + kept.front();
        for (size_t i = 1; i < kept.size(); ++i) line += "," + kept[i];
        return line + "\n";
    };
    if (!libValue.empty()) out += suffixes("COB_LIB_SUFFIX=", copyExt);
    if (!fileValue.empty()) out += suffixes("FFD_SUFFIX=", fileExt);
    if (!m_strEncodeValue.empty()) out += "ENCODE=" + m_strEncodeValue;

    try {
        platform::fs::File file(m_pSheet->m_strWorkFolder + m_pSheet->m_strOptionFile,
                                platform::fs::File::modeCreate | platform::fs::File::modeWrite);
        const std::string bytes = WithCrLf(out);
        // The inner handlers take write and close errors, so the outer one sees a failure to open.
        // Each case has its own message.
        try {
            file.Write(bytes.data(), bytes.size());
        } catch (const platform::FileException&) {
            file.Abort();
            ShowMessage("MS_DBM_ERR_0225");
            return;
        }
        try {
            file.Close();
        } catch (const platform::FileException&) {
            ShowMessage("MS_DBM_ERR_0226");
        }
    } catch (const platform::FileException&) {
        ShowMessage("MS_DBM_ERR_0224");
    }
}

std::string CQVXDbentryPage::MakeVkadSuffix(const std::string& screenList, const std::string& formList) {
    std::string suffix = "smd,pmd,smu,pmu";
    const std::string builtIn[] = {QVXDbString(IDS_DBB_SUFFIX_SMD), QVXDbString(IDS_DBB_SUFFIX_PMD),
                                   QVXDbString(IDS_DBB_SUFFIX_SMU), QVXDbString(IDS_DBB_SUFFIX_PMU)};
    std::vector<std::string> items;
    CQVXOperateString split;
    split.StringToArray(screenList, &items);
    split.StringToArray(formList, &items);
    for (const std::string& item : items) {
        bool known = false;
        // Items equal to one of the four built-in strings are left out, because the text already
        // starts with those suffixes. The comparison is exact, so both lists must come in the form
        // of the resource strings; WriteCompileOptionFile passes them in lower case.
        for (const std::string& b : builtIn) known = known || item == b;
        if (!known) suffix += "," + item;
    }
    return suffix;
}

void CQVXDbentryPage::WriteCopyProgram() {
    CQVXEntInterface* ent = m_pSheet->m_pOwnInterface ? m_pSheet->m_pOwnInterface : m_pSheet->m_pExpInterface;
    const std::string fileExt = ent ? ent->m_strFileDefExt : std::string();
    const std::string screenExt = ent ? ent->m_strScreenDefExt : std::string();
    const std::string formExt = ent ? ent->m_strFormDefExt : std::string();
    for (int i = 0; m_List && i < m_List->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_List->topLevelItem(i);
        const std::string fileName = FromQString(row->text(COL_FILE));
        const size_t dot = fileName.rfind('.');
        const std::string member = dot == std::string::npos ? fileName : fileName.substr(0, dot);
        const std::string ext = LowerExtension(fileName);
        std::string clause;
        // A member that matches none of the three lists gets no library name, so its COPY goes
        // without an OF phrase.
        if (MatchExtension(formExt, ext))
            clause = "OF XMDLIB";
        else if (MatchExtension(fileExt, ext))
            clause = "OF XFDLIB";
        else if (MatchExtension(screenExt, ext))
            clause = "OF XMDLIB";
        const std::string replace = FromQString(row->text(COL_REPLACE));
        if (!replace.empty()) clause += " " + replace;
        const std::string record = FromQString(row->text(COL_RECORD));
        const int number = QVXSectionNumber(FromQString(row->text(COL_SECTION)));
        // Items are added to what the lists already hold, so they must be empty on entry. LoadRows
        // empties them on activation and OnWizardNext after a failed compile; otherwise a retry
        // would copy each member twice.
        if (number > 0)
            m_SectionLists[number - 1].push_back(
                std::make_unique<CQVXExpandItem>(member, FromQString(row->text(COL_FOLDER)), record, clause));
        if (CQVXEntEntryFiles* entry = RowEntry(row)) {
            entry->m_strRecord = record;
            // The entry receives the whole clause with the library name, while the row keeps only
            // the typed text. A second run builds the clause from the row again, so the library
            // name is not repeated.
            entry->m_strReplace = clause;
            if (number > 0) entry->m_bySection = static_cast<uint8_t>(number);
        }
    }
    const std::string programId = RunStamp();
    m_pSheet->m_strCopyProgram = programId + ".cob";

    std::vector<std::string> lines;
    if (!ReadLines(platform::fs::ResolveCaseInsensitive(m_pSheet->m_strDefaultFolder + "/Copyprg.cob"),
                   lines))
        return;
    auto copyStatement = [](const CQVXExpandItem& item, int section) {
        if (item.m_strClause.empty()) return "   COPY " + item.m_strMember + ".";
        return "   COPY " + item.m_strMember + (section == 1 ? "  " : " ") + item.m_strClause + ".";
    };
    std::string out;
    for (const std::string& line : lines) {
        if (IsPlaceholderLine(line)) {
            if (StartsNoCase(line, "PROGRAM-ID.")) {
                out += FillPattern(line, programId) + "\n";
                continue;
            }
            // One template line serves as the pattern for all sections in use, and its surrounding
            // text is repeated on each line. A pattern "%s" with record R and member M in section
            // 3 gives "WORKING-STORAGE SECTION.", "   01 R." and "   COPY M.". Empty sections
            // leave no header, and with no items the line disappears.
            for (int s = 1; s <= 7; ++s) {
                const auto& list = m_SectionLists[s - 1];
                if (list.empty()) continue;
                out += FillPattern(line, QVXSectionText(s)) + "\n";
                for (const auto& item : list) {
                    if (!item->m_strRecord.empty())
                        out += FillPattern(line, "   01 " + item->m_strRecord + ".") + "\n";
                    out += FillPattern(line, copyStatement(*item, s)) + "\n";
                }
            }
        } else if (StartsNoCase(line, "ENVIRONMENT DIVISION.")) {
            out += line + "\n";
            // Section 8 has its heading in the template already, so its items follow that line
            // directly and are written without a pattern.
            for (const auto& item : m_SectionLists[7]) {
                if (!item->m_strRecord.empty()) out += "   01 " + item->m_strRecord + ".\n";
                out += copyStatement(*item, 8) + "\n";
            }
        } else {
            out += line + "\n";
        }
    }
    try {
        platform::fs::File file(m_pSheet->m_strWorkFolder + m_pSheet->m_strCopyProgram,
                                platform::fs::File::modeCreate | platform::fs::File::modeWrite);
        const std::string bytes = WithCrLf(out);
        try {
            file.Write(bytes.data(), bytes.size());
        } catch (const platform::FileException&) {
            file.Abort();
            ShowMessage("MS_DBM_ERR_0225");
            return;
        }
        try {
            file.Close();
        } catch (const platform::FileException&) {
            ShowMessage("MS_DBM_ERR_0226");
        }
    } catch (const platform::FileException&) {
        // No program: the compile reports it.
    }
}

int CQVXDbentryPage::OnWizardNext() {
    if (!m_List || m_List->topLevelItemCount() == 0) {
        ShowMessage("MS_DBM_0104");
        return -1;
    }
    if (CQVXEntInterface* ent = m_pSheet->m_pExpInterface) {
        for (const auto& e : ent->m_EntryFiles) {
            bool shown = false;
            // Rows and entries are matched by file name alone, so entries sharing a name share the
            // mark. Entries that never had a row, because of their kind, are marked 1 as well.
            for (int i = 0; !shown && i < m_List->topLevelItemCount(); ++i)
                shown = FromQString(m_List->topLevelItem(i)->text(COL_FILE)) == e->m_strFileName;
            e->m_byMark = shown ? 0 : 1;
        }
    }
    bool missing = false;
    // The user's selection is given up so that only the incomplete rows are selected, and the
    // settings button can then fill them all in one go.
    m_List->clearSelection();
    for (int i = 0; i < m_List->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_List->topLevelItem(i);
        if (row->text(COL_SECTION).isEmpty()) {
            // The rows without a section are the ones selected.
            row->setSelected(true);
            missing = true;
        }
    }
    if (missing) {
        ShowMessage("MS_DBM_ERR_0217");
        return -1;
    }
    // The order counts: the old files are removed while the sheet still has their names, then the
    // stamp is cleared, and the option file is written first because it sets the new names of
    // itself and the log.
    DeleteWorkFiles();
    m_strRunStamp.clear();
    WriteCompileOptionFile();
    WriteCopyProgram();

    CQVXDbcompileDlg compile(this);
    compile.m_pSheet = m_pSheet;
    if (!compile.BuildCompileCommand()) {
        EmptySectionLists();
        ShowMessage("MS_DBM_ERR_0304");
        return -1;
    }
    // After a failed compile the work files and their names stay; the next attempt or Cancel
    // removes them through DeleteWorkFiles.
    if (compile.RunCompile() != CQVXDbcompileDlg::COMPILE_OK) {
        EmptySectionLists();
        return -1;
    }
    for (const std::string* path : {&compile.m_strProgram, &compile.m_strOptionFile, &compile.m_strLogFile})
        if (!path->empty()) platform::fs::RemoveFile(*path);
    // With the files gone the names are cleared too, so a later Cancel does not try to remove them
    // again.
    m_pSheet->m_strCopyProgram.clear();
    m_pSheet->m_strOptionFile.clear();
    m_pSheet->m_strCompileLog.clear();
    if (m_pSheet->m_bAutomatic) {
        m_pSheet->EndDialog(0);
        return 0;
    }
    return 0;
}
