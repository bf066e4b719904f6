// Message boxes over QMessageBox with the Win32 button sets.
#include "platform/ui/message_box.h"

#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/script_queue.h"

namespace platform::ui {

namespace {
// Shows a message with one of the Win32 button sets and returns the result code of the button
// pressed. The flags word carries three choices: the low four bits pick the buttons, the next four
// the icon, and the MB_DEFBUTTON bits the default button. A queued script gets the request before
// anything is shown; without one, an offscreen run takes the close result at once.
ScriptQueue<MessageBoxScript>& Scripts() {
    static ScriptQueue<MessageBoxScript> scripts;  // test answers, GUI thread only
    return scripts;
}

struct ButtonSpec {
    const char* caption;  // UTF-8
    int result;
};

// The order within a set matters: buttons are added in it, and the default button is an index into
// it. An unlisted set falls back to a lone OK.
std::vector<ButtonSpec> ButtonsOf(unsigned flags) {
    switch (flags & 0xF) {
        case MB_OKCANCEL: return {{"OK", IDOK}, {"キャンセル", IDCANCEL}};
        case MB_ABORTRETRYIGNORE:
            return {{"中止(&A)", IDABORT}, {"再試行(&R)", IDRETRY}, {"無視(&I)", IDIGNORE}};
        case MB_YESNOCANCEL: return {{"はい(&Y)", IDYES}, {"いいえ(&N)", IDNO}, {"キャンセル", IDCANCEL}};
        case MB_YESNO: return {{"はい(&Y)", IDYES}, {"いいえ(&N)", IDNO}};
        case MB_RETRYCANCEL: return {{"再試行(&R)", IDRETRY}, {"キャンセル", IDCANCEL}};
        default: return {{"OK", IDOK}};
    }
}

// What closing the box gives: Cancel when there is one, OK for an OK box;
// the Yes/No and Abort/Retry/Ignore sets cannot be closed on Windows, and
// Cancel is the safe answer here.
int CloseResult(unsigned flags) {
    // An MB_YESNO caller must be ready for IDCANCEL, which neither of its buttons gives.
    return (flags & 0xF) == MB_OK ? IDOK : IDCANCEL;
}
}  // namespace

void PushMessageBoxScript(MessageBoxScript script) {
    Scripts().Push(std::move(script));
}
void ClearMessageBoxScripts() {
    Scripts().Clear();
}
size_t PendingMessageBoxScripts() {
    return Scripts().Pending();
}

int MessageBox(QWidget* parent, const std::string& text, const std::string& caption, unsigned flags) {
    if (std::optional<MessageBoxScript> script = Scripts().Take()) {
        return (*script)(MessageBoxRequest{text, caption, flags});
    }
    if (IsUnattended()) return CloseResult(flags);

    QMessageBox box(parent);
    box.setWindowTitle(ToQString(caption));
    box.setText(ToQString(text));
    switch (flags & 0xF0) {
        case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
        case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
        default: break;
    }
    std::vector<std::pair<QPushButton*, int>> buttons;
    for (const ButtonSpec& spec : ButtonsOf(flags)) {
        // The captions are UTF-8 literals, so they do not go through ToQString. The box owns the
        // buttons, and the pointers hold as long as it lives.
        QPushButton* b = box.addButton(QString::fromUtf8(spec.caption), QMessageBox::ActionRole);
        buttons.emplace_back(b, spec.result);
    }
    // MB_YESNO with MB_DEFBUTTON2 gives index 1, the いいえ button; with MB_OK the same index is past
    // the end and is skipped.
    size_t def = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
    if (def < buttons.size()) box.setDefaultButton(buttons[def].first);
    ExecModal(box);
    for (const auto& [button, result] : buttons) {
        if (box.clickedButton() == button) return result;
    }
    return CloseResult(flags);
}

}  // namespace platform::ui
