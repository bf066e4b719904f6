// The resource selection dialog as the system option pages call it: the
// owner, the analysis database whose companion lists it reads, the mode (0
// main programs, 1 common modules, 2 common areas) and the entries chosen.
// It answers IDOK when entries were chosen. The program that shows the pages
// gives it; without one, nothing is offered.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

using QVXResourceSelection = std::function<int(QWidget* owner, const std::string& database, int mode,
                                               std::vector<std::string>& chosen)>;
