// The comment dialog library's windows by help topic: each dialog of the
// library, under the topic its help request names (the host's help numbers
// 1 to 6 are the comment usage topics, 7 to 12 the item dictionary topics).
#include <QCoreApplication>
#include <QKeyEvent>
#include <cstdio>

#include "commentui/CQVCMTDLGApp.h"
#include "commentui/CQVXCrfCreateDlg.h"
#include "commentui/CQVXCrfFileDlg.h"
#include "commentui/CQVXCrfSelectDlg.h"
#include "commentui/CQVXCrfSetDlg.h"
#include "commentui/CQVXKeywordSelectDlg.h"
#include "commentui/CQVXKeywordSetDlg.h"
#include "commentui/CQVXOrlConvertRuleDlg.h"
#include "commentui/CQVXOrlCreateDlg.h"
#include "commentui/CQVXOrlEnvironmentDlg.h"
#include "commentui/CQVXOrlFileDlg.h"
#include "commentui/CQVXOrlOutDlg.h"
#include "commentui/CQVXOrlSetDlg.h"
#include "platform/ui/dialog.h"
#include "product/program_tour.h"

namespace captions = platform::ui::testing;
namespace ui = platform::ui;

namespace {

// The help number of the last request, and the walk that stands in for the
// host the library hands its help requests to; the messages the dialogs
// would show are answered with Cancel unseen.
int g_topic = 0;
captions::WindowTour* g_tour = nullptr;
int Message(const char*, int, unsigned) {
    return ui::IDCANCEL;
}

std::string TopicOf(int number) {
    char id[16];
    if (number >= 1 && number <= 6)
        std::snprintf(id, sizeof id, "HP_ADM_%04d", 500 + number);
    else if (number >= 7 && number <= 12)
        std::snprintf(id, sizeof id, "HP_ADM_%04d", 600 + number - 7);
    else
        return {};
    return id;
}

void Help(uint32_t, int topic, int, int) {
    g_topic = topic;
    if (g_tour) g_tour->HostHelp(TopicOf(topic));
}

template <class D>
void Dump(captions::WindowTour& tour) {
    D dialog(nullptr);
    // The topic is the one F1 asks for.
    tour.ModalDialog(
        [](ui::Dialog& shown) {
            g_topic = 0;
            QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            QCoreApplication::sendEvent(&shown, &f1);
            return TopicOf(g_topic);
        },
        dialog);
}

}  // namespace

void ProgramTour(captions::WindowTour& tour) {
    g_tour = &tour;
    theApp().m_pfnHelp = Help;
    theApp().m_pfnMessage = Message;
    Dump<CQVXCrfCreateDlg>(tour);
    Dump<CQVXCrfFileDlg>(tour);
    Dump<CQVXCrfSelectDlg>(tour);
    Dump<CQVXCrfSetDlg>(tour);
    Dump<CQVXKeywordSelectDlg>(tour);
    Dump<CQVXKeywordSetDlg>(tour);
    Dump<CQVXOrlEnvironmentDlg>(tour);
    Dump<CQVXOrlFileDlg>(tour);
    Dump<CQVXOrlCreateDlg>(tour);
    Dump<CQVXOrlOutDlg>(tour);
    Dump<CQVXOrlConvertRuleDlg>(tour);
    Dump<CQVXOrlSetDlg>(tour);
    theApp().m_pfnHelp = nullptr;
    theApp().m_pfnMessage = nullptr;
    g_tour = nullptr;
}
