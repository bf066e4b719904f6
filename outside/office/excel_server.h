// The "Excel.Application" automation server over the workbook model.
#pragma once

#include "platform/com/com.h"

namespace office::excel {

// A new application object with one reference.
platform::com::IDispatch* CreateApplication();

// Tests fail members and the creation of the application through
// platform::com::FaultInjection (class names "Excel.Application",
// "Excel.Workbook" and so on).

}  // namespace office::excel
