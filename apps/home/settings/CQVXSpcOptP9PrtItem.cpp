// One flag of the design documents.
#include "apps/home/settings/CQVXSpcOptP9PrtItem.h"

CQVXSpcOptP9PrtItem::CQVXSpcOptP9PrtItem(CQVXSettingsHost* host, const Ids& ids)
    : CQVXSpcOptFlagPage(host, ids.page, ids.output,
                         {"帳票項目定義", "HP_ADM_0438", "", "固定リテラル項目を出力する(&C)"}, 1) {}
