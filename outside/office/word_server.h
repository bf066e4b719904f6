// The "Word.Application" automation server over the Word document model.
#pragma once

#include "platform/com/com.h"

namespace office::word {

// A new application object with one reference.
platform::com::IDispatch* CreateApplication();

}  // namespace office::word
