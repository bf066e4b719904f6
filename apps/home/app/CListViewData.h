// The list-row record lives with the settings sheets that use it.
#pragma once

#include "apps/home/settings/CListViewData.h"
