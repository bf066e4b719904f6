// Build-time dump of the comment dialog library's captions by help topic,
// for the help pages: each dialog of the library, under the topic its help
// request names (the host's help numbers 1 to 6 are the comment usage
// topics, 7 to 12 the item dictionary topics). Usage: qvmkcaptions_comment OUTPUT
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
#include "platform/ui/testing/caption_list.h"

namespace captions = platform::ui::testing;
namespace ui = platform::ui;

namespace {

// The help number of the last request; the messages the dialogs would
// show are answered with Cancel unseen.
int g_topic = 0;
void Help(uint32_t, int topic, int, int) {
    g_topic = topic;
}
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

template <class D>
void Dump(std::string& out) {
    D dialog(nullptr);
    ui::ClearDialogScripts();
    for (int i = 0; i < 8; ++i)
        ui::PushDialogScript([&](ui::Dialog& shown) {
            if (&shown == &dialog) {
                g_topic = 0;
                QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
                QCoreApplication::sendEvent(&shown, &f1);
                const std::string topic = TopicOf(g_topic);
                if (!topic.empty())
                    captions::AppendCaptionLines(out, topic, shown.windowTitle().toStdString(),
                                                 captions::WindowCaptions(&shown));
            }
            shown.EndDialog(ui::IDCANCEL);
        });
    dialog.DoModal();
    ui::ClearDialogScripts();
}

}  // namespace

int main(int argc, char** argv) {
    return captions::RunCaptionDump(argc, argv, [](std::string& out) {
        theApp().m_pfnHelp = Help;
        theApp().m_pfnMessage = Message;
        Dump<CQVXCrfCreateDlg>(out);
        Dump<CQVXCrfFileDlg>(out);
        Dump<CQVXCrfSelectDlg>(out);
        Dump<CQVXCrfSetDlg>(out);
        Dump<CQVXKeywordSelectDlg>(out);
        Dump<CQVXKeywordSetDlg>(out);
        Dump<CQVXOrlEnvironmentDlg>(out);
        Dump<CQVXOrlFileDlg>(out);
        Dump<CQVXOrlCreateDlg>(out);
        Dump<CQVXOrlOutDlg>(out);
        Dump<CQVXOrlConvertRuleDlg>(out);
        Dump<CQVXOrlSetDlg>(out);
        theApp().m_pfnHelp = nullptr;
        theApp().m_pfnMessage = nullptr;
    });
}
