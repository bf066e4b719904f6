// The comment grammar editor's windows: the editor's window with no grammar
// open under its help topic, then its dialogs, which have no topic of
// their own.
#include "apps/grammar/CAboutDlg.h"
#include "apps/grammar/CFlxDelPtnDlg.h"
#include "apps/grammar/CFlxEditDoc.h"
#include "apps/grammar/CFlxEditView.h"
#include "apps/grammar/CFlxPrevDlg.h"
#include "apps/grammar/CFlxREGEXPDlg.h"
#include "apps/grammar/CMainFrame.h"
#include "apps/grammar/CQVGRAMMARApp.h"
#include "apps/grammar/QVGrammarResource.h"
#include "product/program_tour.h"

void ProgramTour(platform::ui::testing::WindowTour& tour) {
    CQVGRAMMARApp app;
    if (tour.WithCatalogues()) app.LoadCatalogues();
    CFlxEditDoc doc;
    CMainFrame frame(&doc);
    doc.SetView(frame.GetView());
    tour.MadeWindow(qvgrammar::kHelpId, frame.windowTitle().toStdString(), &frame);
    {
        CFlxDelPtnDlg d(nullptr, nullptr);
        tour.ModalDialog("", d);
    }
    {
        CFlxPrevDlg d(nullptr, nullptr, "", "");
        tour.ModalDialog("", d);
    }
    {
        CFlxREGEXPDlg d;
        tour.ModalDialog("", d);
    }
    {
        CAboutDlg d;
        tour.ModalDialog("", d);
    }
}
