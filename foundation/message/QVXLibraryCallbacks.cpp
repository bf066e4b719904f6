// The library callbacks over the program's catalogues.
#include "foundation/message/QVXLibraryCallbacks.h"

#include "foundation/message/CQVXMessageInformationMap.h"
#include "platform/text/sjis.h"

namespace {

// The library calls back through plain function pointers, so the catalogues
// are process-wide; the program that loads the library owns them.
struct Catalogues {
    const CQVXMessageInformationMap* messages = nullptr;
    const CQVXMessageInformationMap* help = nullptr;
};
Catalogues g_catalogues;

}  // namespace

void QVXSetLibraryCallbackCatalogues(const CQVXMessageInformationMap* messages,
                                     const CQVXMessageInformationMap* help) {
    g_catalogues.messages = messages;
    g_catalogues.help = help;
}

std::string QVXLibraryHelpId(int type) {
    if (type >= 1 && type <= 6) return platform::text::Format("HP_ADM_%04d", 500 + type);
    if (type >= 7 && type <= 12) return platform::text::Format("HP_ADM_%04d", 593 + type);
    return {};
}

void LibraryHelpCallback(uint32_t /*value*/, int type, int /*command*/, int /*reserved*/) {
    const std::string id = QVXLibraryHelpId(type);
    if (!id.empty() && g_catalogues.help) g_catalogues.help->ShowHelpWindow(id);
}

int LibraryMessageCallback(const char* text, int type, unsigned flags) {
    if (!text || !g_catalogues.messages) return 0;
    using platform::text::sjis;
    const std::string caption = type == 1 || type == 3 ? sjis("確認")
                                : type == 2            ? sjis("エラー")
                                                       : std::string();
    const int style = (flags & 1u) ? 1 : (flags & 2u) ? 2 : (flags & 4u) ? 4 : 0;
    return g_catalogues.messages->ShowMessageWindow(caption.c_str(), text, style);
}
