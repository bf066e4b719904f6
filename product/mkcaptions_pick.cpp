// Build-time dump of the system picker's captions by help topic, for the
// help pages: each page of the picker's wizard under the topics of the
// operations it serves. Usage: qvmkcaptions_pick OUTPUT
#include <QLabel>

#include "apps/syspick/CQVXSystemSheet.h"
#include "apps/syspick/QVSysPickResource.h"
#include "platform/text/sjis.h"
#include "platform/ui/control_id.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/testing/caption_list.h"

namespace captions = platform::ui::testing;

int main(int argc, char** argv) {
    return captions::RunCaptionDump(argc, argv, [](std::string& out) {
        CQVXSystemSheet sheet(nullptr, QVSysPickLoadString(IDS_SHEET_CAPTION));
        const auto add = [&](platform::ui::PropertyPage& page, uint8_t operation, int guide = 0) {
            page.EnsureInitialised();
            // The list page's instruction is the operation's own.
            if (guide)
                if (auto* label = platform::ui::FindControlAs<QLabel>(&page, IDC_STATIC_GUIDE))
                    label->setText(platform::ui::ToQString(QVSysPickLoadString(guide)));
            captions::AppendCaptionLines(out, CQVXSystemSheet::HelpTopic(operation),
                                         platform::text::ToUtf8(page.GetTitle()),
                                         captions::WindowCaptions(&page));
        };
        add(sheet.m_DivergePage, 1);
        add(sheet.m_CreatePage, 2);
        add(sheet.m_CreatePage, 3);
        add(sheet.m_SelectPage, 4, IDS_GUIDE_SELECT);
        add(sheet.m_SelectPage, 5, IDS_GUIDE_CHANGE);
        add(sheet.m_SelectPage, 6, IDS_GUIDE_DELETE);
        add(sheet.m_InputPage, 7);
    });
}
