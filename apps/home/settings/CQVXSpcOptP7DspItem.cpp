// One flag of the design documents.
#include "apps/home/settings/CQVXSpcOptP7DspItem.h"

CQVXSpcOptP7DspItem::CQVXSpcOptP7DspItem(CQVXSettingsHost* host, const Ids& ids)
    : CQVXSpcOptFlagPage(host, ids.page, ids.output,
                         {"画面項目定義", "HP_ADM_0436", "", "固定リテラル項目を出力する(&L)"}, 1) {}
