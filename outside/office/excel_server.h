// The "Excel.Application" automation server over the workbook model.
#pragma once

#include "platform/com/com.h"

namespace office::excel {

// A new application object with one reference.
platform::com::IDispatch* CreateApplication();

// Fault injection for tests. In-process, platform::com::FaultInjection fails
// a member by class name ("Excel.Workbook"), DISPID and kind. By name, also
// in a child process: the environment variable QVX_EXCEL_FAULT holds a
// comma-separated list of members "Object.Member", each optionally followed
// by ":get", ":put" or ":method" (without, every kind fails), for example
// "Workbook.SaveAs,PageSetup.LeftHeader:put". While it is set, every call of a
// listed member fails with an automation exception (scode 0x800A03EC,
// description "injected fault: Object.Member"). The entry "Application" makes
// the creation of the application object fail. The list is read at each call.

}  // namespace office::excel
