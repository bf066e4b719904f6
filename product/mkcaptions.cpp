// Build-time dump of a program's captions by help topic, for the help
// pages: the windows its walk reaches (tour_<program>.cpp).
// Usage: qvmkcaptions_<program> OUTPUT
#include "product/program_tour.h"

int main(int argc, char** argv) {
    return platform::ui::testing::RunCaptionDump(argc, argv, ProgramTour);
}
