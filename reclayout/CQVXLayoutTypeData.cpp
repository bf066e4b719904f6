// One layout to be drawn.
#include "reclayout/CQVXLayoutTypeData.h"

CQVXLayoutTypeData::~CQVXLayoutTypeData() {
    for (CQVXLayoutItemData* item : m_items) delete item;
}
