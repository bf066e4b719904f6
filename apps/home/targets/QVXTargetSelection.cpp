// The target selection run for the main dialog.
#include "apps/home/targets/QVXTargetSelection.h"

#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/runs/CQVXResourceManegementFile.h"
#include "apps/home/targets/CQVXSelectResourceDlg.h"
#include "platform/text/sjis.h"

// Carries a target list into a modal dialog and, once that is accepted, back into the caller's
// state, the application object and the subject's update-time file. The lists are copied both ways
// and must stay parallel, as index i joins a path to its time and flag. The composition is built
// from two bits, 1 for other files and 2 for .hlv projects, so a selected a.hlv and b.cbl give 3.
int QVXTargetComposition(const std::vector<std::string>& paths, const std::vector<std::string>& flags) {
    bool projects = false, others = false;
    for (size_t i = 0; i < paths.size() && i < flags.size(); ++i) {
        if (flags[i] != "1") continue;
        const std::string& path = paths[i];
        // Without the length test, size() - 4 would wrap around for a path such as "a.c" and
        // substr would throw.
        const bool project = path.size() >= 4 && platform::text::EqualsNoCase(
                                                     std::string_view(path).substr(path.size() - 4), ".hlv");
        (project ? projects : others) = true;
    }
    return (others ? 1 : 0) | (projects ? 2 : 0);
}

bool QVXRunTargetSelection(QWidget* owner, QVXTargetSelection& state) {
    CQVXSelectResourceDlg dlg(owner);
    dlg.m_nDocumentCategory = state.documentKind;
    dlg.m_nResourceKind = state.subject;
    dlg.m_Paths = state.paths;
    dlg.m_Times = state.times;
    dlg.m_Flags = state.flags;
    dlg.m_strLastFolder = state.resourceFolder;
    if (dlg.DoModal() != platform::ui::IDOK) return false;

    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (app) {
        app->m_TargetPaths.clear();
        app->m_TargetFlags.clear();
    }
    state.selectedCount = dlg.m_nSelectedCount;
    // Zero has to be stored here, because the test further down takes over only a non-zero
    // composition and would leave the previous value standing.
    if (state.selectedCount == 0) state.composition = 0;
    state.paths = dlg.m_Paths;
    state.times = dlg.m_Times;
    state.flags = dlg.m_Flags;
    if (app) {
        app->m_TargetPaths = state.paths;
        app->m_TargetFlags = state.flags;
    }
    state.resourceFolder = dlg.m_strLastFolder;
    if (const int composition = QVXTargetComposition(state.paths, state.flags)) {
        state.composition = composition;
        if (app) app->m_OutInfo.ResourceComposition = static_cast<uint8_t>(composition);
    }
    CQVXResourceManegementFile file;
    std::vector<std::string> lines;
    file.BuildLines(lines, state.paths, state.times, nullptr);
    file.Write(state.subject, lines);
    return true;
}
