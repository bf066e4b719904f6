// String table of the main program's output wizards.
#include "apps/home/wizards/QVXHomeWizardStrings.h"

#include "platform/text/sjis.h"

using platform::text::sjis;

std::string QVXHomeWizardString(int id) {
    switch (id) {
        case 170: return sjis("設計書出力方法");
        case 173: return sjis("設計書出力設定");
        case 178: return sjis("出力設定（設計書・オプション）");
        default: return {};
    }
}
