// The keyword selection dialog as the document settings dialog calls it: the
// owner, the container of candidate keywords and the keyword id chosen. It
// answers IDOK when one was chosen. A program may give its own; without one
// the settings library's dialog runs.
#pragma once

#include <functional>
#include <string>

class CQVXDataMap;
class QWidget;

using QVXKeywordSelection = std::function<int(QWidget* owner, CQVXDataMap* candidates, std::string& chosen)>;
