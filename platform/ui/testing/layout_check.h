// What a person would see wrong in a window: controls that lie outside it
// and captions that do not fit their control, by the installed fonts.
#pragma once

#include <QFont>
#include <QWidget>
#include <string>
#include <vector>

namespace platform::ui::testing {

// One line per fault ("<window>: <control> ..."), none for a sound window:
// a shown control not wholly inside the window's client area (or, for a
// window, not inside the screen's available area), a one-line label or a
// button whose text is wider than its room, a label that wraps but is
// given fewer lines than its text needs.
std::vector<std::string> LayoutFaults(QWidget* window);

// Shows the window, lets its layouts settle and returns its faults.
std::vector<std::string> ShownLayoutFaults(QWidget* window);

// The access keys ("&N") that two shown captions of the window share, each
// as "N: <caption> | <caption>": pressing such a key reaches the first
// control only.
std::vector<std::string> MnemonicClashes(QWidget* window);

// While it lives, windows take the font a Japanese desktop gives them (the
// distribution's Japanese Gothic, Noto Sans CJK JP, at the application's
// size), whatever the locale the test runs under: its characters are twice
// as wide on average as those of the latin font the C locale gets.
class JapaneseDesktopFont {
public:
    JapaneseDesktopFont();
    ~JapaneseDesktopFont();
    JapaneseDesktopFont(const JapaneseDesktopFont&) = delete;
    JapaneseDesktopFont& operator=(const JapaneseDesktopFont&) = delete;

private:
    QFont m_previous;
};

}  // namespace platform::ui::testing
