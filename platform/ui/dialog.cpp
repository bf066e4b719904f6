// Dialog base: modal runs with scripted answers.
#include "platform/ui/dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "platform/ui/mnemonic.h"
#include "platform/ui/script_queue.h"

namespace platform::ui {

namespace {
// Test scripts for modal runs; owned here, touched only on the GUI thread.
ScriptQueue<DialogScript>& Scripts() {
    static ScriptQueue<DialogScript> scripts;
    return scripts;
}
}  // namespace

void PushDialogScript(DialogScript script) {
    Scripts().Push(std::move(script));
}
void ClearDialogScripts() {
    Scripts().Clear();
}
size_t PendingDialogScripts() {
    return Scripts().Pending();
}

bool IsUnattended() {
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

Dialog::Dialog(QWidget* parent, int templateId) : QDialog(parent), m_templateId(templateId) {}

Dialog::~Dialog() = default;

void Dialog::EnsureInitialised() {
    if (m_initialised) return;
    m_initialised = true;
    OnInitDialog();
    BindMnemonicLabels(this);
    KeepWrappedLabelsWhole(this);
}

int Dialog::DoModal() {
    EnsureInitialised();
    if (std::optional<DialogScript> next = Scripts().Take()) {
        QPointer<Dialog> self(this);
        QTimer::singleShot(0, this, [self, script = std::move(*next)] {
            if (!self) return;
            script(*self);
            if (self && self->isVisible()) self->EndDialog(IDCANCEL);
        });
    } else if (IsUnattended()) {
        return IDCANCEL;
    }
    return ExecModal(*this);
}

int ExecModal(QDialog& dialog) {
    // The window that had the keyboard gets it back when the run ends, as
    // an owner does: after a message without a parent no window would.
    QPointer<QWidget> owner = QApplication::activeWindow();
    const int result = dialog.exec();
    QWidget* modal = QApplication::activeModalWidget();
    if (owner && owner != &dialog && owner->isVisible() && (!modal || modal == owner))
        owner->activateWindow();
    return result;
}

bool Dialog::Create(int templateId, QWidget* parent) {
    if (templateId) m_templateId = templateId;
    if (parent) setParent(parent, windowFlags());
    EnsureInitialised();
    show();
    return true;
}

void Dialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        FitWindowToScreen(this);
    }
}

void FitWindowToScreen(QWidget* window) {
    if (!window) return;
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The frame (title bar, borders) around the client area, once known.
    const QRect frame = window->frameGeometry();
    const int extraW = std::max(0, frame.width() - window->width());
    const int extraH = std::max(0, frame.height() - window->height());
    QSize size = window->size().expandedTo(window->sizeHint());
    size = size.boundedTo(QSize(area.width() - extraW, area.height() - extraH));
    if (size != window->size()) window->resize(size);
    // A visible window's frame keeps its old size until the window system
    // answers the resize: place the frame by the new size.
    const QPoint at = window->frameGeometry().topLeft();
    const int width = size.width() + extraW;
    const int height = size.height() + extraH;
    int x = std::min(at.x(), area.right() + 1 - width);
    int y = std::min(at.y(), area.bottom() + 1 - height);
    x = std::max(x, area.x());
    y = std::max(y, area.y());
    if (x != at.x() || y != at.y()) window->move(x, y);
}

void Dialog::EndDialog(int result) {
    done(result);
}

bool ClickControl(QWidget* dialog, int id) {
    auto* button = FindControlAs<QAbstractButton>(dialog, id);
    if (!button || !button->isEnabled()) return false;
    button->click();
    return true;
}

void PressEscape(QWidget* dialog) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog, &press);
}

void CloseWindow(QWidget* dialog) {
    dialog->close();
}

}  // namespace platform::ui
