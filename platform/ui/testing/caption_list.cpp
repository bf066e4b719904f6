// Captions of a window's controls, for the build's help pages.
#include "platform/ui/testing/caption_list.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/shell_open.h"

namespace platform::ui::testing {

namespace {

// An "&" is skipped and the character after it copied unseen, so "Save(&S)" gives "Save(S)" and "A
// && B" gives "A & B". A lone "&" at the very end is kept, having nothing to mark.
QString Drawn(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// Inside a list, an editor, a box that scrolls or drops down, or a bar of
// commands the menus list.
bool Inside(const QWidget* w, const QWidget* window) {
    // Callers pass the parent of the widget in question, so a widget's own class does not count,
    // only what encloses it. The walk stops before window, so it does not matter what window
    // itself is or sits in.
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        if (p->inherits("QAbstractScrollArea") || p->inherits("QComboBox") || p->inherits("QTabBar") ||
            p->inherits("QToolBar") || p->inherits("QMenuBar"))
            return true;
    return false;
}

// simplified() turns line breaks, tabs and runs of blanks into single spaces, so a wrapped label
// still fits one line of the dump.
std::string OneLine(const QString& text) {
    QString s = Drawn(text).simplified();
    return s.toStdString();
}

// The commands of a menu and its submenus, each as its path.
void MenuCaptions(const QMenu* menu, const QString& path, std::vector<Caption>& out) {
    // Only commands without a submenu get an entry; a submenu adds its name to the path and is
    // walked in turn. With path "File", a submenu "Export" holding "Text" yields "File > Export >
    // Text".
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible() || action->text().isEmpty()) continue;
        const QString item = path + QString::fromUtf8(" > ") + Drawn(action->text()).simplified();
        if (action->menu())
            MenuCaptions(action->menu(), item, out);
        else
            out.push_back({"menu", item.toStdString()});
    }
}

}  // namespace

std::vector<Caption> WindowCaptions(QWidget* window) {
    // A window that was not shown may not have placed its controls yet; activating the layout
    // gives them the positions that the sort below depends on.
    if (QLayout* layout = window->layout()) layout->activate();
    struct Placed {
        QPoint at;
        Caption caption;
    };
    std::vector<Placed> placed;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the control would show if window did, so this works on a window
        // that is still hidden. Child widgets that are windows themselves are not part of this
        // one's surface.
        if (w->isWindow() || !w->isVisibleTo(window) || Inside(w->parentWidget(), window)) continue;
        Caption c;
        // The order of these tests matters: check boxes and option buttons are QAbstractButtons
        // too, so the general button test comes after theirs, or both would be listed as "button".
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->textFormat() == Qt::RichText) continue;
            c = {"label", OneLine(label->text())};
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            c = {"group", OneLine(box->title())};
        } else if (qobject_cast<QCheckBox*>(w)) {
            c = {"check", OneLine(static_cast<QAbstractButton*>(w)->text())};
        } else if (qobject_cast<QRadioButton*>(w)) {
            c = {"option", OneLine(static_cast<QAbstractButton*>(w)->text())};
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            c = {"button", OneLine(button->text())};
        } else {
            continue;
        }
        if (c.text.empty()) continue;
        // Positions are taken relative to window, so that controls in different nested containers
        // can be compared.
        placed.push_back({w->mapTo(window, QPoint(0, 0)), c});
    }
    // Rows are told apart by the exact y: a control at (200, 10) comes before one at (5, 11). The
    // stable sort leaves controls at the same point in the order findChildren gave them.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
    });
    std::vector<Caption> out;
    // Menu commands go straight to out, ahead of the controls and outside the duplicate test
    // below. A button "Open" is therefore still listed beside a command "File > Open".
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        for (const QAction* top : bar->actions())
            if (top->menu() && top->isVisible())
                MenuCaptions(top->menu(), Drawn(top->text()).simplified(), out);
    }
    // Duplicates are judged by text alone, not by kind: when a group and a label read the same,
    // only the one placed first is kept.
    std::set<std::string> seen;
    for (const Placed& p : placed)
        if (seen.insert(p.caption.text).second) out.push_back(p.caption);
    return out;
}

void AppendCaptionLines(std::string& out, const std::string& topic, const std::string& title,
                        const std::vector<Caption>& captions) {
    // Tabs separate the fields and newlines the records, so neither may occur in a title or
    // caption. The topic and kind are written as they are and must be free of both.
    const auto clean = [](std::string s) {
        std::replace(s.begin(), s.end(), '\t', ' ');
        std::replace(s.begin(), s.end(), '\n', ' ');
        return s;
    };
    for (const Caption& c : captions)
        out += topic + "\t" + clean(title) + "\t" + c.kind + "\t" + clean(c.text) + "\n";
}

void AppendModalDialog(std::string& out, const std::string& topic, Dialog& dialog) {
    // Scripts left by an earlier run would be taken first and answer this dialog in place of those
    // pushed here.
    ClearDialogScripts();
    // Several copies are queued because a dialog opened by this one takes a script as well. Each
    // copy compares addresses, so other dialogs are ended without being listed.
    for (int i = 0; i < 8; ++i)
        PushDialogScript([&](Dialog& shown) {
            if (&shown == &dialog)
                AppendCaptionLines(out, topic, shown.windowTitle().toStdString(), WindowCaptions(&shown));
            shown.EndDialog(IDCANCEL);
        });
    dialog.DoModal();
    // The scripts refer to this function's parameters, so unused ones must be off the queue before
    // it returns.
    ClearDialogScripts();
}

void AppendActivatedPage(std::string& out, const std::string& topic, PropertySheet& sheet,
                         PropertyPage* page) {
    // A page the sheet holds from the start is its first activation; one it
    // adds as it is shown is reached from the start page.
    if (sheet.GetPageIndex(page) >= 0) sheet.SetActivePage(page);
    ClearDialogScripts();
    // Limits the listing to the sheet's first run; later runs that take a script are just ended.
    bool first = true;
    for (int i = 0; i < 8; ++i)
        PushDialogScript([&](Dialog& shown) {
            if (&shown == &sheet && first) {
                first = false;
                if (sheet.GetActivePage() != page) sheet.SetActivePage(page);
                // Controls the activation made are shown by a queued event.
                QCoreApplication::processEvents();
                // SetActivePage can be refused by either page, so the active page is tested again;
                // after a refusal nothing is written. Only the page's own captions are taken,
                // without the buttons of the sheet's frame.
                if (sheet.GetActivePage() == page)
                    AppendCaptionLines(out, topic, platform::text::ToUtf8(page->GetTitle()),
                                       WindowCaptions(page));
            }
            shown.EndDialog(IDCANCEL);
        });
    sheet.DoModal();
    ClearDialogScripts();
}

// Wraps the fixed topic in a function and hands it to the virtual overload, so a tour has only
// that one to implement.
void WindowTour::ModalDialog(const std::string& topic, Dialog& dialog) {
    ModalDialog([topic](Dialog&) { return topic; }, dialog);
}

void CaptionTour::ModalDialog(const std::function<std::string(Dialog&)>& topicOf, Dialog& dialog) {
    ClearDialogScripts();
    for (int i = 0; i < 8; ++i)
        PushDialogScript([&](Dialog& shown) {
            if (&shown == &dialog) {
                // The topic is asked for while the dialog is up, so it can depend on what the
                // dialog then shows. An empty topic suppresses the lines, but the dialog has still
                // been run.
                const std::string topic = topicOf(shown);
                if (!topic.empty())
                    AppendCaptionLines(m_out, topic, shown.windowTitle().toStdString(),
                                       WindowCaptions(&shown));
            }
            shown.EndDialog(IDCANCEL);
        });
    dialog.DoModal();
    ClearDialogScripts();
}

void CaptionTour::ActivatedPage(const std::string& topic, PropertySheet& sheet, PropertyPage* page) {
    // Without a topic the sheet is not run at all, unlike a dialog in ModalDialog.
    if (!topic.empty()) AppendActivatedPage(m_out, topic, sheet, page);
}

void CaptionTour::MadeWindow(const std::string& topic, const std::string& title, QWidget* window) {
    if (!topic.empty()) AppendCaptionLines(m_out, topic, title, WindowCaptions(window));
}

// Returns 2 for a wrong argument count, 1 when the temporary folder or the output cannot be made,
// and 0 on success.
int RunCaptionDump(int argc, char** argv, const std::function<void(WindowTour& tour)>& walk) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    // A bare name such as "list.txt" has no parent path; made absolute, its parent is the current
    // folder, where the temporary folder and the partial file can go.
    const fs::path output = fs::absolute(argv[1]);
    std::error_code ec;
    fs::create_directories(output.parent_path(), ec);
    // The dialogs read and write settings: never the user's own.
    std::string pattern = (output.parent_path() / "captions.XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so pattern holds the real folder name
    // afterwards.
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "%s: cannot make a temporary folder\n", argv[0]);
        return 1;
    }
    const fs::path private_dir = pattern;
    for (const char* sub : {"registry", "config", "runtime", "home"})
        fs::create_directories(private_dir / sub, ec);
    // The runtime folder is expected to be open to its owner only, whatever the umask gave it.
    fs::permissions(private_dir / "runtime", fs::perms::owner_all, ec);
    ::setenv("QVX_REGISTRY_DIR", (private_dir / "registry").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (private_dir / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (private_dir / "runtime").c_str(), 1);
    ::setenv("HOME", (private_dir / "home").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The offscreen platform's notes are no news at build time.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        // Debug, info and warning messages are dropped; critical and fatal ones still reach
        // stderr.
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    std::string out;
    {
        // The environment has to be set before this point, since the application picks its
        // platform plugin when constructed. A count of 1 keeps OUTPUT from Qt's argument parsing.
        // QApplication holds a reference to qtArgc, so the variable must outlive it.
        int qtArgc = 1;
        QApplication app(qtArgc, argv);
        // Help the walk asks for opens nothing at build time.
        SetShellOpenHook([](const std::string&, const std::string&) { return true; });
        // The tour writes through a reference to out, which is declared outside this block so that
        // the text outlives the application.
        CaptionTour tour(out);
        walk(tour);
        SetShellOpenHook({});
    }
    // The application was destroyed at the end of the block above, so its shutdown still found the
    // private folders in place.
    fs::remove_all(private_dir, ec);
    // A name beside the target, such as "list.txt.part", keeps the rename on one file system,
    // where it replaces an existing OUTPUT in one step.
    const fs::path partial = output.string() + ".part";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << out;
        if (!file) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], partial.c_str());
            return 1;
        }
    }
    fs::rename(partial, output, ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], output.c_str());
        return 1;
    }
    return 0;
}

}  // namespace platform::ui::testing
