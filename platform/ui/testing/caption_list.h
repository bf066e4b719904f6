// The captions a person reads in a window (labels, buttons, check boxes,
// option buttons, group titles), in the order the window shows them, for
// the help pages written by the build.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

namespace platform::ui {
class Dialog;
class PropertyPage;
class PropertySheet;
}  // namespace platform::ui

namespace platform::ui::testing {

struct Caption {
    std::string kind;  // "label", "button", "check", "option", "group", "menu"
    std::string text;  // UTF-8, as drawn: "&" marks removed, "&&" as "&"
};

// The window's own captions, each text once: first the commands of its menu
// bar ("menu", as "top menu > item"), then the controls top to bottom and
// left to right; hidden controls and the insides of lists and editors are
// left out. The window is laid out (not shown) first.
std::vector<Caption> WindowCaptions(QWidget* window);

// Appends one line per caption to out: "<topic>\t<window title>\t<kind>\t<text>\n".
void AppendCaptionLines(std::string& out, const std::string& topic, const std::string& title,
                        const std::vector<Caption>& captions);

// The dialog as its modal run shows it, under its window title; the run is
// then ended with IDCANCEL, as is any other dialog it opens.
void AppendModalDialog(std::string& out, const std::string& topic, Dialog& dialog);
// The page as its activation shows it (the sheet runs modally, starting
// there when it holds the page already), under the page's title.
void AppendActivatedPage(std::string& out, const std::string& topic, PropertySheet& sheet,
                         PropertyPage* page);

// The main of a build-time dump: "<program> OUTPUT". Runs dump on an
// offscreen application whose registry, configuration and runtime folders
// are a private temporary folder, and writes what it appended to OUTPUT
// (replaced only when complete). 0 on success.
int RunCaptionDump(int argc, char** argv, const std::function<void(std::string& out)>& dump);

}  // namespace platform::ui::testing
