// One flag of the design documents.
#include "apps/home/settings/CQVXSpcOptP5Class.h"

CQVXSpcOptP5Class::CQVXSpcOptP5Class(CQVXSettingsHost* host, const Ids& ids)
    : CQVXSpcOptFlagPage(host, ids.page, ids.output,
                         {"クラス定義", "HP_ADM_0434", "出力対象指定", "継承関係に\"KRBASE\"クラスを出力する(&S)"}, 0) {}
