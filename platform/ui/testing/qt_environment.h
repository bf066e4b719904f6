// The QApplication that GUI tests need, held for the whole test program.
#pragma once

namespace platform::ui::testing {

// Registers a GoogleTest global environment that creates a QApplication named
// `name` before the first test and destroys it after the last. Call once per
// program, from a namespace-scope initialiser.
const void* AddQtEnvironment(const char* name);
// The same on an offscreen screen of width x height pixels (96 dpi), for
// tests of what fits a screen of that size.
const void* AddQtEnvironment(const char* name, int width, int height);

}  // namespace platform::ui::testing
