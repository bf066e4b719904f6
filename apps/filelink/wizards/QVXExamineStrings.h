// String resources of the investigation wizard's own pages: titles,
// headings, kinds and labels; other ids come from the wizards' table.
#pragma once

#include <string>

#include "foundation/check/QVXCrossKind.h"

enum : int {
    IDS_EXA_TITLE_FIRST = 20825,
    IDS_EXA_TITLE_SELECT = 20826,
    IDS_EXA_TITLE_OPTION = 20827,
    IDS_EXA_TITLE_OUTPUT = 20828,
    IDS_EXA_TITLE_LAST = 20829,
    IDS_EXA_TITLE_TARGET = 20830,
    IDS_EXA_TITLE_COUNTER = 20831,
    IDS_EXA_TARGET_HEADING = 20769,
    IDS_EXA_COUNTER_HEADING = 20771,
    IDS_EXA_TARGET_CLASS_HEADING = 20844,
    IDS_EXA_COUNTER_CLASS_HEADING = 20859,
    IDS_EXA_KIND_CLASS = 20836,
    IDS_EXA_KIND_CLASS_METHOD = 20860,
    IDS_EXA_KIND_SUBSCHEMA = 20802,
    IDS_EXA_TARGET_LABEL = 20842,
    IDS_EXA_COUNTER_LABEL = 20843,
    IDS_EXA_NAME_METHOD_CAPTION = 20949,
};

// The CP932 text of a string resource; empty for an unknown id.
const std::string& QVXExamineString(int id);

class CQVXOutInfomation;
// Seeds the record's options of the target kind (copy kinds, data-item or
// file options) and the four name settings of a new investigation document.
void QVXSetCrossKindDefaults(CQVXOutInfomation& info, const std::string& targetKind);
