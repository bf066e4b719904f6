// The main window's batch option file command: the prepared output must be
// able to run unattended (source-analysis targets, a well-formed destination
// that suits the document kind, known documents); then the batch option file
// dialog takes over.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <algorithm>

#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/batchopt/CQVXBatchOptionWriter.h"
#include "apps/home/batchopt/CQVXSaiInfoDlg.h"
#include "apps/home/maindlg/CQVHOMEDlg.h"
#include "foundation/common/CQVXStringArray.h"
#include "platform/fs/current_folder.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::FromQString;

namespace {

namespace txt = platform::text;
using Scope = platform::fs::CurrentFolderScope;

bool EndsWithNoCase(const std::string& text, const char* tail) {
    const std::string t = tail;
    return text.size() >= t.size() && txt::EqualsNoCase(text.substr(text.size() - t.size()), t);
}

// An absolute path without an empty component: the only form a destination
// of an unattended run can take.
bool IsWellFormedDestination(const std::string& destination) {
    return !destination.empty() && destination[0] == '/' && destination.find("//") == std::string::npos;
}

bool NamesDocumentFile(const std::string& destination) {
    for (const char* tail : {".DOC", ".HTM", ".XLS", ".CSV", ".DOCX", ".XLSX"})
        if (EndsWithNoCase(destination, tail)) return true;
    return false;
}

}  // namespace

// Each check that stops shows its message; a stop on the destination also
// leaves the destination edit focused with its text selected.
void CQVHOMEDlg::OnCreateBatchOptionFile() {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (!app || !app->m_pMessageMap) return;
    auto show = [app](const char* id) { return app->m_pMessageMap->ShowMessageWindow(id); };
    auto stop = [&](const char* id) {
        if (id) show(id);
        m_pOutputFolder->setFocus();
        m_pOutputFolder->selectAll();
    };

    for (size_t i = 0; i < app->m_TargetPaths.size() && i < app->m_TargetFlags.size(); ++i)
        if (app->m_TargetFlags[i] == "1" && !EndsWithNoCase(app->m_TargetPaths[i], ".sai")) {
            show("MS_BAT_WAR_0450");
            return;
        }

    const std::string destination = FromQString(m_pOutputFolder->text());
    if (destination.empty()) return stop("MS_TOP_WAR_0160");
    if (!IsWellFormedDestination(destination)) return stop("MS_TOP_WAR_0165");

    const size_t slash = destination.rfind('/');
    const std::string name = destination.substr(slash + 1);
    // A name directly in the root keeps the root as its folder.
    const std::string folder = slash == 0 ? std::string("/") : destination.substr(0, slash);
    const bool newerFormats = app->m_OutInfo.OfficeType != 0;
    const char* formatMessage = newerFormats ? "MS_TOP_ERR_0201" : "MS_TOP_ERR_0200";
    if (m_nDocumentKind == 2 || m_nDocumentKind == 3) {
        if (m_nDocumentKind == 2) {
            if (name.empty()) return stop("MS_TOP_ERR_0200");
            if (!EndsWithNoCase(name, newerFormats ? ".XLSX" : ".XLS")) return stop(formatMessage);
        } else if (name.empty() || !EndsWithNoCase(name, ".CSV")) {
            return stop(formatMessage);
        }
        if (!CQVXCommonProc::IsFileExist(folder)) {
            if (show("MS_TOP_0002") == platform::ui::IDNO) return stop(nullptr);
        } else {
            Scope scope;
            if (scope.Enter(folder) == Scope::Result::failed) return stop("MS_TOP_WAR_0880");
        }
    } else {
        if (NamesDocumentFile(destination)) return stop("MS_TOP_ERR_0190");
        Scope scope;
        switch (scope.Enter(destination)) {
            case Scope::Result::notFound:
                if (show("MS_TOP_0002") == platform::ui::IDNO) return stop(nullptr);
                break;
            case Scope::Result::failed: return stop("MS_TOP_WAR_0880");
            default: break;
        }
    }

    // The ticked documents, by the category the kind list names.
    QVXBatchOptionSettings& settings = app->m_BatchOption;
    settings.DocumentKeys.clear();
    const std::string kind = FromQString(m_pKindCombo->currentText());
    std::string prefix = sjis("設計書:");
    for (const char* category : {"一覧表", "調査用資料"})
        if (kind == sjis(category)) prefix = sjis(category) + ":";
    for (QTreeWidgetItem* item : VisibleItemsBelowRoot())
        for (int i = 0; i < item->childCount(); ++i)
            if (IsChecked(item->child(i)))
                settings.DocumentKeys.push_back(prefix + FromQString(item->text(0)) + ":" +
                                                FromQString(item->child(i)->text(0)));

    CQVXStringArray known;
    for (const auto& [key, code] : CQVXBatchOptionWriter::DocumentCodes()) known.push_back(sjis(key));
    for (const std::string& key : settings.DocumentKeys)
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            show("MS_TOP_WAR_0890");
            return;
        }

    const bool delivery = m_pDelivery->isChecked();
    settings.DesignOutputMethod = delivery ? "1" : "2";
    settings.DesignOutputFormat = delivery && m_pHtml->isChecked() ? "2" : "1";
    settings.SystemId = FromQString(m_pSystemIdEdit->text());
    app->m_OutInfo.OutputFolder = destination;

    CQVXSaiInfoDlg dialog(this);
    UpdateData(dialog.DoModal() == platform::ui::IDOK);
}
