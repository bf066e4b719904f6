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

// A walk through a program's windows, each as a user reaches it and under
// the help topic it serves (empty: a window without a topic of its own).
// The build's caption dump and the keyboard tests take the same walk.
class WindowTour {
public:
    virtual ~WindowTour() = default;

    // The dialog as its modal run shows it, under the topic topicOf names
    // for it as shown; the run then ends with IDCANCEL, as does any other
    // dialog it opens.
    virtual void ModalDialog(const std::function<std::string(Dialog&)>& topicOf, Dialog& dialog) = 0;
    void ModalDialog(const std::string& topic, Dialog& dialog);
    // The page as its activation shows it: the sheet runs modally, starting
    // there when it holds the page already.
    virtual void ActivatedPage(const std::string& topic, PropertySheet& sheet, PropertyPage* page) = 0;
    // A window as the walk made and filled it, without a run of its own: a
    // main window, or a page of a sheet that is not shown.
    virtual void MadeWindow(const std::string& topic, const std::string& title, QWidget* window) = 0;

    // A help request that the program hands to its host, where the walk
    // stands in for the host.
    virtual void HostHelp(const std::string& /*topic*/) {}
    // Whether the walk loads the program's catalogues, so that its help
    // opens the installed pages.
    virtual bool WithCatalogues() const { return false; }
};

// The walk of the caption dump: each window's captions under its topic;
// windows without a topic are left out.
class CaptionTour : public WindowTour {
public:
    explicit CaptionTour(std::string& out) : m_out(out) {}
    using WindowTour::ModalDialog;
    void ModalDialog(const std::function<std::string(Dialog&)>& topicOf, Dialog& dialog) override;
    void ActivatedPage(const std::string& topic, PropertySheet& sheet, PropertyPage* page) override;
    void MadeWindow(const std::string& topic, const std::string& title, QWidget* window) override;

private:
    std::string& m_out;
};

// The main of a build-time dump: "<program> OUTPUT". Takes the walk on an
// offscreen application whose registry, configuration and runtime folders
// are a private temporary folder, and writes the captions to OUTPUT
// (replaced only when complete). 0 on success.
int RunCaptionDump(int argc, char** argv, const std::function<void(WindowTour& tour)>& walk);

}  // namespace platform::ui::testing
