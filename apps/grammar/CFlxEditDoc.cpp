// Opening and saving a grammar file, and the engine's error messages.
#include "apps/grammar/CFlxEditDoc.h"

#include <fcntl.h>
#include <unistd.h>

#include <QTreeWidget>
#include <cerrno>
#include <random>

#include "apps/grammar/CFlxEditView.h"
#include "apps/grammar/CMainFrame.h"
#include "apps/grammar/CQVGRAMMARApp.h"
#include "apps/grammar/QVGrammarResource.h"
#include "comment/grammar/FlxGrammarFile.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/inifile/inifile.h"
#include "platform/text/sjis.h"

namespace txt = platform::text;

namespace {

// Loads a grammar file into patterns and tree rows and writes it back through a temporary file.
// OnOpenDocument checks the file, reads the element kinds from the DocType value, and loads one
// FlxPattern for each name, then the description. m_bContent turns true only when all of that
// worked, and SaveAndClose does nothing without it. OnSaveDocument has SaveInto write the whole
// grammar to a new file in the target's folder and then renames it over the target. Engine errors
// pass through ShowFlxError, which maps their codes to catalogue messages. A view must be set
// before a document is opened.
bool HasGrammarExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder: in "/x.d/file" the dot is at 2 and the
    // slash at 4, so there is no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    const std::string ext = path.substr(dot);
    return txt::EqualsNoCase(ext, ".CRF") || txt::EqualsNoCase(ext, ".INI");
}

// The errno of a write open as the save messages tell it apart.
const char* SaveOpenMessage(int err) {
    if (err == EACCES || err == EPERM || err == EROFS) return "MS_GRM_ERR_0024";
    if (err == ENOSPC || err == EDQUOT) return "MS_GRM_ERR_0023";
    return "MS_GRM_ERR_0025";
}

// A new empty file with a grammar extension in the folder, for the whole
// grammar to be written into before it replaces the target; empty with
// errno set on failure.
std::string CreateSaveFile(const std::string& folder) {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The random number is written as eight hex digits, so 42 gives "~qvgrammar0000002a.crf".
        const std::string name =
            folder + "/~qvgrammar" + txt::Format("%08x", static_cast<unsigned>(rd())) + ".crf";
        // O_EXCL makes the open fail with EEXIST if the name is taken, so an existing file is not
        // opened or overwritten. The descriptor is closed again because the writers open the file
        // by name.
        const int fd =
            ::open(platform::fs::NativePath(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        // Only a name clash is worth another try; other errors, such as a missing permission, go
        // back to the caller in errno.
        if (errno != EEXIST) return {};
    }
    // Set again after the last try, since the caller picks its message from errno.
    errno = EEXIST;
    return {};
}

}  // namespace

CFlxEditDoc::CFlxEditDoc() = default;

CFlxEditDoc::~CFlxEditDoc() {
    FreePatterns();
}

// The document owns the patterns in m_patterns. Tree rows are created with pointers to items of
// these patterns, so OnOpenDocument removes the rows before it calls this.
void CFlxEditDoc::FreePatterns() {
    for (FlxPattern* p : m_patterns) {
        FlxError err;
        p->Free(&err);
        ShowFlxError(err);
        delete p;
    }
    m_patterns.clear();
}

// Code ranges map to consecutive message numbers: 1003 gives 26 + 3, MS_GRM_ERR_0029, and 2009
// gives MS_GRM_ERR_0042. Codes 2010 and up are mapped one by one because their numbers do not
// continue the range. withText tells the caller that the message takes the error's text as its
// argument.
bool CFlxEditDoc::FlxErrorMessageId(int code, std::string& id, bool& withText) {
    withText = false;
    if (code >= 1000 && code <= 1006) {
        id = txt::Format("MS_GRM_ERR_%04d", 26 + code - 1000);
        withText = true;
    } else if (code >= 2000 && code <= 2009) {
        id = txt::Format("MS_GRM_ERR_%04d", 33 + code - 2000);
    } else if (code == 2010) {
        id = "MS_GRM_ERR_0048";
    } else if (code == 2011) {
        id = "MS_GRM_ERR_0049";
    } else if (code == 3000) {
        id = "MS_GRM_ERR_0052";
    } else if (code == 4000) {
        id = "MS_GRM_ERR_0043";
    } else if (code == 5000 || code == 5001 || code == 5002) {
        id = code == 5000 ? "MS_GRM_ERR_0044" : code == 5001 ? "MS_GRM_ERR_0045" : "MS_GRM_ERR_0053";
        withText = true;
    } else {
        return false;
    }
    return true;
}

int CFlxEditDoc::ShowFlxError(const FlxError& error) {
    std::string id;
    bool withText = false;
    // Codes without a mapping show nothing, so callers can pass the error on after a call whether
    // it worked or not.
    if (!FlxErrorMessageId(error.Code, id, withText)) return 1;
    if (withText)
        GrammarApp().ShowMessageArg(id, error.Text);
    else
        GrammarApp().ShowMessage(id);
    return 0;
}

// Reads from m_strIniPath, so that path has to be set before the call, as OnOpenDocument does
// ahead of DocType.
void CFlxEditDoc::ReadProfileString(const char* section, const char* key, std::string& value,
                                    const char* def) {
    char buffer[1024];
    platform::inifile::GetPrivateProfileString(section, key, def, buffer, sizeof buffer,
                                               m_strIniPath.c_str());
    value = buffer;
}

void CFlxEditDoc::EnableTreeControls(bool on) {
    if (!m_pView) return;
    for (int id : {1000, 1005, 1049, 1050, 1047, 1048, 1057, 1058, 1056})
        if (QWidget* w = m_pView->Control(id)) w->setEnabled(on);
}

// Takes the document out of use without freeing anything: tree rows and m_patterns stay, and
// callers that want the rows gone delete them first. m_bContent is cleared even when there is no
// view.
void CFlxEditDoc::ResetView() {
    m_bContent = false;
    if (!m_pView) return;
    m_pView->ClearNodeControls();
    m_pView->ClearCommentBoxes();
    m_pView->EnableNodeControls(false);
    EnableTreeControls(false);
    m_pView->EnableSaving(false);
}

void CFlxEditDoc::AddKeywordSubtree(QTreeWidget* tree, QTreeWidgetItem* parent, FlxTree* flxTree,
                                    FlxTreeItem* item) {
    if (!item) return;
    auto* node = static_cast<FlxPatternNode*>(flxTree->GetData(item));
    QIcon icon;
    // A fixed name takes precedence over the position in the tree; otherwise items with a parent
    // get the keyword icon and the root gets the element icon.
    if (node && node->FixedName == "YES")
        icon = qvgrammar::PlainIcon(qvgrammar::IDB_FIXED);
    else if (flxTree->GetParent(item))
        icon = qvgrammar::PlainIcon(qvgrammar::IDB_KEYWORD);
    else
        icon = qvgrammar::ElementIcon();
    // The tree is passed only for an item without a parent row, so the new row is attached in one
    // place.
    QTreeWidgetItem* added =
        CFlxEditView::NewTreeItem(parent ? nullptr : tree, parent, item->Text, icon, item);
    FlxPosition pos = flxTree->GetEldestChildPosition(item);
    // GetNextChild moves pos forward. Each level of the recursion has its own pos, so going into a
    // child does not disturb the walk over its siblings.
    for (FlxTreeItem* child = flxTree->GetChildAt(item, pos); child; child = flxTree->GetNextChild(item, pos))
        AddKeywordSubtree(tree, added, flxTree, child);
}

int CFlxEditDoc::OnOpenDocument(const std::string& path) {
    CFlxEditView* view = m_pView;
    view->m_nNewNameCounter = 1;
    m_bContent = false;

    // These checks come before the old tree and patterns are touched.
    switch (FlxOpenForReading(path)) {
        case 0: break;
        case 1001:
            GrammarApp().ShowMessageArg("MS_GRM_ERR_0027", path);
            ResetView();
            return 0;
        case 1002:
            GrammarApp().ShowMessageArg("MS_GRM_ERR_0028", path);
            ResetView();
            return 0;
        default:
            GrammarApp().ShowMessageArg("MS_GRM_ERR_0029", path);
            ResetView();
            return 0;
    }
    if (!HasGrammarExtension(path)) {
        GrammarApp().ShowMessageArg("MS_GRM_ERR_0026", path);
        ResetView();
        return 0;
    }

    EnableTreeControls(true);
    FlxError err;
    m_strIniPath = path;

    std::string docType;
    ReadProfileString("_Environment", "DocType", docType, "");
    std::vector<std::string> names;
    // Splits at commas and skips empty parts: "A,,B" gives A and B. With no comma left, the end of
    // the string serves as one, and start then moves past the size and ends the loop.
    for (size_t start = 0; start <= docType.size();) {
        size_t comma = docType.find(',', start);
        if (comma == std::string::npos) comma = docType.size();
        if (comma > start) names.push_back(docType.substr(start, comma - start));
        start = comma + 1;
    }
    // A list of commas only names no element kind, as an empty one.
    if (names.empty()) {
        GrammarApp().ShowMessage("MS_GRM_ERR_0002");
        view->DeleteAllTreeItems();
        ResetView();
        return 0;
    }

    // Old patterns go whether or not the tree still shows them: patterns left
    // from a failed open would otherwise count as element kinds of this one.
    view->DeleteAllTreeItems();
    FreePatterns();

    QTreeWidget* tree = view->GetTreeControl();
    std::string title = platform::fs::FileName(m_strGrammarPath);
    if (const size_t dot = title.rfind('.'); dot != std::string::npos) title.resize(dot);
    QTreeWidgetItem* top =
        CFlxEditView::NewTreeItem(tree, nullptr, title, qvgrammar::PlainIcon(qvgrammar::IDB_FILE), nullptr);

    for (const std::string& name : names) {
        auto* pattern = new FlxPattern;
        const int loaded = pattern->Load(path.c_str(), name.c_str(), &err);
        ShowFlxError(err);
        if (!loaded) {
            // The failed pattern has not been added to m_patterns, so it is released here.
            // Patterns loaded before it stay in the list until the next FreePatterns.
            pattern->Free(&err);
            delete pattern;
            view->DeleteAllTreeItems();
            ResetView();
            return 0;
        }
        AddKeywordSubtree(tree, top, pattern->GetTree(), pattern->GetTree()->GetRoot());
        m_patterns.push_back(pattern);
    }

    const int infoLoaded = m_info.Load(path.c_str(), &err);
    ShowFlxError(err);
    if (!infoLoaded) {
        view->DeleteAllTreeItems();
        ResetView();
        return 0;
    }
    char description[1024];
    m_info.GetDescription(description, sizeof description);
    view->SetDescription(description);

    // names was not empty and each name added a pattern, so there is a first one to take.
    view->m_pCurPattern = m_patterns.front();
    view->AfterOpen();
    m_bContent = true;
    // Saving is enabled last, once patterns, description and view all belong to the same file.
    view->EnableSaving(true);
    return 1;
}

bool CFlxEditDoc::SaveInto(const std::string& file, const std::string& shownPath) {
    // Errors name the file the user chose, not the one being written.
    auto show = [&](FlxError err) {
        // For an engine error the text can be the path of the temporary file, which the user has
        // not seen.
        if (err.Text == file) err.Text = shownPath;
        return ShowFlxError(err);
    };
    std::string docType;
    // Rebuilds DocType in the order of m_patterns, for example "A,B". The root item's current text
    // is preferred; RootName serves when a pattern has no root.
    for (FlxPattern* p : m_patterns) {
        if (!docType.empty()) docType += ",";
        FlxTreeItem* root = p->GetTree()->GetRoot();
        docType += root ? root->Text : p->RootName;
    }
    if (!platform::inifile::WritePrivateProfileString("_Environment", "DocType", docType.c_str(),
                                                      file.c_str())) {
        // A full disk or an exhausted quota gives 1005 and message 0031; other causes give 1006
        // and message 0032.
        show(FlxError(errno == ENOSPC || errno == EDQUOT ? 1005 : 1006, file));
        return false;
    }
    FlxError err;
    m_info.SetDescription(m_pView ? m_pView->GetDescription().c_str() : "");
    int ok = m_info.Save(file.c_str(), &err);
    show(err);
    // Stops at the first part that fails; the caller then discards the incomplete file.
    for (size_t i = 0; ok && i < m_patterns.size(); ++i) {
        ok = m_patterns[i]->Save(file.c_str(), &err);
        show(err);
    }
    return ok != 0;
}

int CFlxEditDoc::OnSaveDocument(const std::string& path) {
    // The extension is checked before anything is created, so that a refused
    // name leaves no file behind.
    if (!HasGrammarExtension(path)) {
        GrammarApp().ShowMessageArg("MS_GRM_ERR_0003", path);
        return 0;
    }
    if (platform::fs::Exists(path)) {
        // Opens the target for writing without truncating it, just to learn whether that is
        // allowed. The later rename would not tell, as it depends on the folder's permissions and
        // not on those of the file.
        const int fd = ::open(platform::fs::NativePath(path).c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0 || platform::fs::IsFolder(path)) {
            const int e = fd < 0 ? errno : EISDIR;
            if (fd >= 0) ::close(fd);
            GrammarApp().ShowMessageArg(SaveOpenMessage(e), path);
            return 0;
        }
        ::close(fd);
    }
    // The temporary file goes into the target's own folder because a rename cannot cross file
    // systems. A bare file name has no folder part and uses the current one.
    std::string folder = platform::fs::DirName(path);
    if (folder.empty()) folder = ".";
    const std::string temp = CreateSaveFile(folder);
    if (temp.empty()) {
        GrammarApp().ShowMessageArg(SaveOpenMessage(errno), path);
        return 0;
    }

    // Brings the edits of the node in hand into the patterns before they are written.
    if (m_pView) m_pView->StoreNode();
    m_strIniPath = path;
    if (!SaveInto(temp, path)) {
        platform::fs::RemoveFile(temp);
        return 0;
    }
    int err = 0;
    // Until this succeeds the target keeps its old content; on failure just the temporary file is
    // removed.
    if (!platform::fs::Rename(temp, path, true, &err)) {
        platform::fs::RemoveFile(temp);
        GrammarApp().ShowMessageArg(SaveOpenMessage(err), path);
        return 0;
    }
    return 1;
}

void CFlxEditDoc::SaveAndClose() {
    // An empty or half-read grammar would replace the file's content.
    if (!m_bContent) return;
    if (m_pView) m_pView->StoreNode();
    // A failed save returns 0, which leaves the document open with its edits.
    if (OnSaveDocument(m_strGrammarPath)) OnCloseDocument();
}

void CFlxEditDoc::OnCloseDocument() {
    // Set before the frame is told to close, so that IsClosed already answers true while
    // CloseForGood runs.
    m_bClosed = true;
    if (CMainFrame* frame = GrammarApp().GetFrame()) frame->CloseForGood();
}

void CFlxEditDoc::SetTitle(const std::string& title) {
    m_strTitle = title;
    if (CMainFrame* frame = GrammarApp().GetFrame()) frame->UpdateTitle(title);
}
