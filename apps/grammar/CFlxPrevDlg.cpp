// The preview: target texts through the comment-file library or as plain
// text, and the analysis result as a tree.
#include "apps/grammar/CFlxPrevDlg.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cerrno>
#include <fstream>

#include "apps/grammar/CFlxEditDoc.h"
#include "apps/grammar/CQVGRAMMARApp.h"
#include "apps/grammar/QVGrammarResource.h"
#include "comment/grammar/FlxDocument.h"
#include "comment/grammar/FlxPattern.h"
#include "outside/qvcmtapi/include/qvcmtapi.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/module/library.h"
#include "platform/text/sjis.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/qt_text.h"

namespace txt = platform::text;
using platform::ui::FromQString;
using platform::ui::IDCANCEL;
using platform::ui::IDOK;
using platform::ui::MakeControl;
using platform::ui::ToQString;

namespace {
// Shows what a grammar pattern makes of a sample text: the text goes into an edit box, and the
// analysis comes back as a tree. LoadTarget fills the edit either from raw file bytes or, for a
// comment file, through functions looked up in a library at run time. RunPreview then takes the
// edit's current content, so text typed or changed by hand is analysed too, and hands the
// resulting tree to ShowResultTree before the document behind it is freed. The edit shows bare LF
// line ends while the analysis gets CR LF, and GetTargetText and SetTargetText convert between the
// two.
constexpr const char* kLibraryName = "QVCMTAPI.DLL";
}

// The pattern is kept as a plain pointer and is not deleted here, so it has to outlive the dialog.
// Null is accepted: RunPreview then stops before the analysis.
CFlxPrevDlg::CFlxPrevDlg(QWidget* parent, FlxPattern* pattern, const std::string& sourcePath,
                         const std::string& grammarPath)
    : Dialog(parent, IDD), m_pPattern(pattern), m_strSourcePath(sourcePath), m_strGrammarPath(grammarPath) {}

// Builds the controls. The numbers 1075 and 1076 are the keys by which the other methods find the
// edit and the tree again, so they must stay in step with those lookups.
bool CFlxPrevDlg::OnInitDialog() {
    setWindowTitle(QString::fromUtf8("動作確認"));
    auto* load = MakeControl<QPushButton>(this, 1074, QString::fromUtf8("対象ファイルの読み込み(&O)..."));
    auto* textLabel = new QLabel(QString::fromUtf8("対象ファイルの表示(&V):"), this);
    auto* text = MakeControl<QPlainTextEdit>(this, 1075);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    textLabel->setBuddy(text);
    // FixedSys is a Windows face; the system's fixed-pitch face stands in.
    QFont font("FixedSys");
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // QFontInfo describes the font actually matched, not the one asked for, so this notices when
    // the named face was replaced by a proportional one. The pixel size is set after this line
    // because the assignment replaces the whole font, size included.
    if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(12);
    text->setFont(font);
    auto* treeLabel = new QLabel(QString::fromUtf8("プレビュー結果(&R):"), this);
    auto* tree = MakeControl<QTreeWidget>(this, 1076);
    tree->setHeaderHidden(true);
    treeLabel->setBuddy(tree);
    auto* run = MakeControl<QPushButton>(this, 1077, QString::fromUtf8("プレビュー(&P)"));
    auto* close = MakeControl<QPushButton>(this, IDOK, QString::fromUtf8("閉じる"));
    connect(load, &QPushButton::clicked, this, [this] { OnLoadTarget(); });
    connect(run, &QPushButton::clicked, this, [this] { RunPreview(); });
    connect(close, &QPushButton::clicked, this, [this] { EndDialog(IDOK); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(load, 0, 0, Qt::AlignLeft);
    grid->addWidget(textLabel, 1, 0);
    grid->addWidget(text, 2, 0);
    grid->addWidget(treeLabel, 1, 1);
    grid->addWidget(tree, 2, 1);
    grid->addWidget(run, 3, 0, Qt::AlignRight);
    grid->addWidget(close, 3, 1, Qt::AlignRight);
    resize(760, 520);
    return true;
}

// Steps over whole characters, so a double-byte character that would cross the limit is left out
// entirely. With three double-byte characters and a limit of 5, pos goes 0, 2, 4 and stops, since
// 6 is over the limit; the result is 4.
size_t CFlxPrevDlg::CutLength(const std::string& text, size_t limit) {
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t next = pos + txt::CharLen(text, pos);
        if (next > limit) break;
        pos = next;
    }
    return pos;
}

std::string CFlxPrevDlg::GetTargetText() const {
    auto* edit = GetDlgItemAs<QPlainTextEdit>(1075);
    if (!edit) return {};
    const std::string plain = FromQString(edit->toPlainText());
    std::string out;
    out.reserve(plain.size() + plain.size() / 16);
    for (char c : plain) {
        // Puts a CR before each LF, so "a\nb" becomes "a\r\nb". Testing single bytes is enough,
        // because no trail byte of a double-byte Shift-JIS character is as low as 0x0A.
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Drops a CR only when an LF follows directly; a CR standing alone is passed on to the edit.
void CFlxPrevDlg::SetTargetText(const std::string& text) {
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) plain += text[i];
    if (auto* edit = GetDlgItemAs<QPlainTextEdit>(1075)) edit->setPlainText(ToQString(plain));
}

void CFlxPrevDlg::OnLoadTarget() {
    platform::ui::FileDialog dlg(
        true, nullptr, nullptr, 0,
        txt::sjis("コメント解析ファイル(*.cai)|*.cai|すべてのファイル(*.*)|*.*||").c_str(), this);
    // The folder offered first is that of the last target, then that of the source file, then that
    // of the grammar file.
    const std::string& base = !m_strTargetPath.empty()   ? m_strTargetPath
                              : !m_strSourcePath.empty() ? m_strSourcePath
                                                         : m_strGrammarPath;
    dlg.SetInitialFolder(platform::fs::DirName(base));
    if (dlg.DoModal() != IDOK) return;
    LoadTarget(dlg.GetPathName());
}

void CFlxPrevDlg::LoadTarget(const std::string& path) {
    // Remembered before anything is read, so even a file that fails to load sets the starting
    // folder of the next file dialog. An empty path clears the memory and leaves the edit as it
    // is.
    m_strTargetPath = path;
    if (path.empty()) return;
    if (txt::EqualsNoCase(platform::fs::Extension(path), ".cai")) {
        LoadCommentFile(path);
        return;
    }
    std::ifstream in(platform::fs::NativePath(path), std::ios::binary);
    if (!in) {
        // Copied at once, because later calls may overwrite errno. A path that does not exist
        // gives 0054, a denied one 0055, anything else 0056.
        const int err = errno;
        const char* id = err == ENOENT || err == ENOTDIR || err == ENAMETOOLONG ? "MS_GRM_ERR_0054"
                         : err == EACCES || err == EPERM                        ? "MS_GRM_ERR_0055"
                                                                                : "MS_GRM_ERR_0056";
        GrammarApp().ShowMessageArg(id, path);
        return;
    }
    std::string bytes;
    char buffer[8192];
    // The last read of a file usually comes up short and sets the fail state, so gcount decides
    // whether bytes are still to be taken. A file of 10000 bytes arrives as 8192, then 1808, then
    // 0, which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<size_t>(in.gcount()));
        // Reading stops as soon as the limit is passed, so a huge file is not held in memory. With
        // these sizes that happens after at most four blocks, 32768 bytes.
        if (bytes.size() > kMaxText) break;
    }
    // On POSIX systems a folder can be opened like a file and fails only when read, so it is
    // tested for separately.
    if (in.bad() || platform::fs::IsFolder(path)) {
        GrammarApp().ShowMessageArg("MS_GRM_ERR_0056", path);
        return;
    }
    // Too long a text is reported and then shortened, not refused.
    if (bytes.size() > kMaxText) {
        GrammarApp().ShowMessage("MS_GRM_ERR_0051");
        bytes.resize(CutLength(bytes, kMaxText));
    }
    SetTargetText(bytes);
}

void CFlxPrevDlg::LoadCommentFile(const std::string& path) {
    platform::module::Library library;
    // The library lies beside the program; an installed program finds it in
    // the library folder next to its own.
    const std::string folder = GrammarApp().m_strProgramFolder;
    if (!library.Load(folder, kLibraryName) &&
        !library.Load(platform::fs::Normalize(platform::fs::Join(folder, QVGRAMMAR_LIB_FROM_BIN)),
                      kLibraryName)) {
        GrammarApp().ShowMessageArg("MS_GRM_ERR_0059", kLibraryName);
        return;
    }
    auto getAll = library.GetProc<KTAGetAllCommentTextProc>("KTAGetAllCommentText");
    auto release = library.GetProc<KTADeleteCAIInterfaceProc>("KTADeleteCAIInterface");
    // Both functions must be there before the first is called; otherwise a text could be obtained
    // with no way to give it back.
    if (!getAll || !release) {
        GrammarApp().ShowMessage("MS_GRM_ERR_0058");
        return;
    }
    KTAERRORINFO info{};
    char* text = nullptr;
    KTACAIREQUEST request{};
    // The request only borrows the path and the address of the local text pointer, so both must
    // live until the release call.
    request.pszFileName = path.c_str();
    request.ppText = &text;
    if (getAll(&info, &request) == 1) {
        // The edit takes its copy before the release, after which the text pointer must not be
        // used. A null text empties the edit. No length limit is applied here; RunPreview checks
        // it.
        SetTargetText(text ? text : "");
        release(KTACAI_DELETE, &request);
    } else {
        GrammarApp().ShowMessageArg("MS_GRM_ERR_0056", path);
    }
}

void CFlxPrevDlg::RunPreview() {
    std::string text = GetTargetText();
    // Measured with CR LF line ends, so a text that fitted when loaded can be too long here: 29950
    // bytes with 100 bare LFs become 30050. Only the local copy is cut, to at most 29999 bytes;
    // the edit keeps its full text.
    if (text.size() > kMaxText) {
        GrammarApp().ShowMessage("MS_GRM_ERR_0051");
        text.resize(CutLength(text, kMaxText - 1));
    }
    // Stored after the cut and before the pattern test, so GetAnalysedText returns the shortened
    // text, even when there is no pattern to run.
    m_strAnalysed = text;
    if (!m_pPattern) return;
    FlxError err;
    FlxDocument* doc = m_pPattern->Analyze(text.c_str(), &err);
    CFlxEditDoc* editDoc = GrammarApp().GetDocument();
    // A failed analysis leaves the tree of the previous run on display.
    if (!doc) {
        if (editDoc) editDoc->ShowFlxError(err);
        return;
    }
    // Has to come before Free, because the view is filled by reading the document's own tree.
    ShowResultTree(doc->GetTree());
    FlxError freeErr;
    // A failure to free is reported if there is a document to report it, and the object is deleted
    // in either case.
    if (!doc->Free(&freeErr) && editDoc) editDoc->ShowFlxError(freeErr);
    delete doc;
}

void CFlxPrevDlg::ShowResultTree(FlxTree* tree) {
    auto* view = GetDlgItemAs<QTreeWidget>(1076);
    if (!view) return;
    // Cleared before the root is looked at, so a result without a root shows as an empty view.
    view->clear();
    if (FlxTreeItem* root = tree->GetRoot()) AddResultItem(nullptr, tree, root);
}

// Adds the item and then its children, depth first and in their stored order. A null parent makes
// a top-level entry.
void CFlxPrevDlg::AddResultItem(QTreeWidgetItem* parent, FlxTree* tree, FlxTreeItem* item) {
    auto* view = GetDlgItemAs<QTreeWidget>(1076);
    auto* result = static_cast<FlxDocumentNode*>(tree->GetData(item));
    std::string text = item->Text;
    // An item "Name" with the value "abc" is shown as "Name = abc". An item without result data
    // shows its bare text.
    if (result && result->HasValue == 1) text += " = " + result->Value;
    FlxPatternNode* node = result ? result->PatternNode : nullptr;
    QIcon icon;
    // The fixed mark is tested first, so it wins over the item's position; of the remaining items,
    // those with a parent get the keyword icon and the root the element icon.
    if (node && node->FixedName == "YES")
        icon = qvgrammar::PlainIcon(qvgrammar::IDB_FIXED);
    else if (tree->GetParent(item))
        icon = qvgrammar::PlainIcon(qvgrammar::IDB_KEYWORD);
    else
        icon = qvgrammar::ElementIcon();
    auto* added = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(view);
    added->setText(0, ToQString(text));
    added->setIcon(0, icon);
    for (FlxTreeItem* child : item->Children) AddResultItem(added, tree, child);
    added->setExpanded(true);
}
