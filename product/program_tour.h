// The walk through one program's windows, defined once for each program
// (tour_<program>.cpp): the build dumps the captions it reaches for the help
// pages, and the keyboard tests press the keys of every window it reaches.
#pragma once

#include "platform/ui/testing/caption_list.h"

void ProgramTour(platform::ui::testing::WindowTour& tour);
