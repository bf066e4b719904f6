// The "Excel.Application" automation server over the workbook model.
#pragma once

#include "platform/com/com.h"

namespace office::excel {

// A new application object with one reference.
platform::com::IDispatch* CreateApplication();

}  // namespace office::excel
