// Geometry checks of shown windows.
#include "platform/ui/testing/layout_check.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace platform::ui::testing {

namespace {

// Measures the widgets of a window against the room they were given and reports the misfits as
// lines of text. ShownLayoutFaults shows the window, lets pending events run, and then calls
// LayoutFaults, which does the measuring and uses the helpers here to skip hidden controls, strip
// access key marks and label its lines. MnemonicClashes works on its own from the caption texts
// and needs no shown window. JapaneseDesktopFont swaps the application-wide font, so it has to be
// alive before the measuring starts.
std::string Name(const QWidget* w) {
    std::string name = w->metaObject()->className();
    if (!w->objectName().isEmpty()) name += " " + w->objectName().toStdString();
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(w)) text = group->title();
    if (!text.isEmpty()) name += " \"" + text.toStdString() + "\"";
    return name;
}

// The text as drawn: "&" marks removed, "&&" kept as one.
QString Shown(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // Steps over the mark and copies what follows it: "A&&B(&N)" becomes "A&B(N)". A single
        // "&" at the very end has nothing to mark and is kept.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// Qt reports isVisible() as false for the children of a window that is not shown, so on a hidden
// window LayoutFaults passes over the controls and can only report the frame.
bool ShownWithWindow(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        if (!p->isVisible()) return false;
    return true;
}

}  // namespace

std::vector<std::string> LayoutFaults(QWidget* window) {
    std::vector<std::string> faults;
    const std::string where = window->windowTitle().toStdString();
    if (const QScreen* screen = window->screen()) {
        // Both rectangles are in desktop coordinates, and the frame counts the title bar and
        // borders as well as the client area.
        const QRect area = screen->availableGeometry();
        const QRect frame = window->frameGeometry();
        if (!area.contains(frame))
            faults.push_back(where + ": the window " + std::to_string(frame.width()) + "x" +
                             std::to_string(frame.height()) + "+" + std::to_string(frame.x()) + "+" +
                             std::to_string(frame.y()) + " is not inside the screen's area " +
                             std::to_string(area.width()) + "x" + std::to_string(area.height()));
    }
    const QRect inside = window->rect();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // A child that is a window of its own, such as an owned dialog, has its own place on the
        // screen and is not bound by this client area.
        if (!ShownWithWindow(w, window) || w->isWindow()) continue;
        // A widget's position is relative to its parent, so nested controls are mapped to the
        // window before they are compared with its rectangle.
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        // Only the window's own controls: the insides of lists and editors
        // scroll.
        const QWidget* parent = w->parentWidget();
        // The search starts at the parent, so a list or combo box is itself still checked and only
        // what it contains is passed over.
        bool scrolled = false;
        for (const QWidget* p = parent; p && p != window; p = p->parentWidget())
            if (p->inherits("QAbstractScrollArea") || p->inherits("QComboBox")) scrolled = true;
        if (scrolled) continue;
        if (!inside.contains(r)) faults.push_back(where + ": " + Name(w) + " lies outside the window");
        if (auto* label = qobject_cast<QLabel*>(w); label && label->textFormat() != Qt::RichText &&
                                                    !label->text().isEmpty() && label->pixmap().isNull()) {
            const QFontMetrics fm(label->font());
            const QRect room = label->contentsRect();
            const QString text = Shown(label->text());
            if (!label->wordWrap()) {
                // Line breaks are measured separately because the widest line decides: lines of 40
                // and 70 px need 70, not 110.
                int widest = 0;
                for (const QString& line : text.split('\n'))
                    widest = std::max(widest, fm.horizontalAdvance(line));
                if (widest > room.width())
                    faults.push_back(where + ": " + Name(w) + " needs " + std::to_string(widest) +
                                     " px, has " + std::to_string(room.width()));
            } else {
                // The width is the label's real room and the height is practically unlimited, so
                // the result tells how tall the wrapped text becomes.
                const QRect needed = fm.boundingRect(QRect(0, 0, room.width(), 100000),
                                                     Qt::TextWordWrap | int(label->alignment()), text);
                // One pixel of excess is tolerated: with 32 px of room a need of 33 passes and 34
                // is a fault.
                if (needed.height() > room.height() + 1)
                    faults.push_back(where + ": " + Name(w) + " needs " + std::to_string(needed.height()) +
                                     " px of height, has " + std::to_string(room.height()));
            }
        }
        // A tool button showing its icon only draws no text.
        if (auto* tool = qobject_cast<QToolButton*>(w);
            tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            continue;
        // The position check has already run by now, so an icon-only button is excused from the
        // text check alone.
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty()) {
            const QFontMetrics fm(button->font());
            int needed = fm.horizontalAdvance(Shown(button->text()));
            if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
                needed += button->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                          button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
            else if (qobject_cast<QPushButton*>(button))
                needed += 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin) / 2;
            if (needed > button->width())
                faults.push_back(where + ": " + Name(w) + " needs " + std::to_string(needed) + " px, has " +
                                 std::to_string(button->width()));
        }
    }
    return faults;
}

std::vector<std::string> ShownLayoutFaults(QWidget* window) {
    if (!window->isVisible()) window->show();
    // Layout work arrives as posted events, and sizes read before these are handled could be
    // stale.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    // For looking at them: every window checked, as a picture, in the
    // folder QVX_SHOT_DIR names.
    if (const char* dir = std::getenv("QVX_SHOT_DIR")) {
        // Counts across the whole process, giving 001.png, 002.png and so on; a new run starts at
        // 001 again and replaces pictures of the same name.
        static int shot = 0;
        char name[32];
        std::snprintf(name, sizeof name, "/%03d.png", ++shot);
        window->grab().save(QString::fromUtf8(dir) + QString::fromUtf8(name));
    }
    return LayoutFaults(window);
}

std::vector<std::string> MnemonicClashes(QWidget* window) {
    std::map<QChar, std::vector<QString>> byKey;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w))
            text = label->buddy() ? label->text() : QString();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        for (int i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != '&') continue;
            // Upper case makes "&n" and "&N" the same key. The step after this line also skips the
            // second "&" of an "&&" pair, which would otherwise be taken for a mark.
            if (text[i + 1] != '&') byKey[text[i + 1].toUpper()].push_back(text);
            ++i;
        }
    }
    std::vector<std::string> out;
    for (const auto& [key, texts] : byKey)
        if (texts.size() > 1) {
            std::string line = QString(key).toStdString() + ":";
            for (size_t i = 0; i < texts.size(); ++i) line += (i ? " | " : " ") + texts[i].toStdString();
            out.push_back(line);
        }
    return out;
}

JapaneseDesktopFont::JapaneseDesktopFont() : m_previous(QApplication::font()) {
    QFont font = m_previous;
    font.setFamilies({QStringLiteral("Noto Sans CJK JP")});
    QApplication::setFont(font);
}

JapaneseDesktopFont::~JapaneseDesktopFont() {
    QApplication::setFont(m_previous);
}

}  // namespace platform::ui::testing
