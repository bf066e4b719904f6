// Build-time dump of the comment grammar editor's captions under its help
// topic, for the help pages: the editor's window with no grammar open.
// Usage: qvmkcaptions_grammar OUTPUT
#include "apps/grammar/CFlxEditDoc.h"
#include "apps/grammar/CFlxEditView.h"
#include "apps/grammar/CMainFrame.h"
#include "apps/grammar/QVGrammarResource.h"
#include "platform/ui/testing/caption_list.h"

namespace captions = platform::ui::testing;

int main(int argc, char** argv) {
    return captions::RunCaptionDump(argc, argv, [](std::string& out) {
        CFlxEditDoc doc;
        CMainFrame frame(&doc);
        doc.SetView(frame.GetView());
        captions::AppendCaptionLines(out, qvgrammar::kHelpId, frame.windowTitle().toStdString(),
                                     captions::WindowCaptions(&frame));
    });
}
