// Print dialog over Qt's print support: the default printer from the print
// service, and Qt's own dialog for a choice.
#include "platform/ui/print_dialog.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/ui/dialog.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/script_queue.h"

namespace platform::ui {

namespace {

// A printer choice is settled from three sources in turn: a queued script, Cancel when the run is
// unattended, and otherwise Qt's own dialog. The dialog object keeps the result in m_printer,
// which GetDefaults fills from the hook or the system and DoModal replaces only when a printer is
// picked. The script queue and the hook are function-local statics, so they are made at first use
// and shared by every PrintDialog.
ScriptQueue<PrintDialogScript>& Scripts() {
    static ScriptQueue<PrintDialogScript> scripts;  // test answers, GUI thread only
    return scripts;
}

DefaultPrinterHook& Hook() {
    static DefaultPrinterHook hook;  // test replacement, GUI thread only
    return hook;
}

PrinterChoice ChoiceOf(const QPrinterInfo& info) {
    if (info.isNull()) return {};
    return {FromQString(info.printerName()), FromQString(info.location())};
}

}  // namespace

PrinterChoice SystemDefaultPrinter() {
    return ChoiceOf(QPrinterInfo::defaultPrinter());
}

void SetDefaultPrinterHook(DefaultPrinterHook hook) {
    Hook() = std::move(hook);
}

void PushPrintDialogScript(PrintDialogScript script) {
    Scripts().Push(std::move(script));
}
void ClearPrintDialogScripts() {
    Scripts().Clear();
}
size_t PendingPrintDialogScripts() {
    return Scripts().Pending();
}

PrintDialog::PrintDialog(bool printSetupOnly, unsigned flags, QWidget* parent)
    : m_printSetupOnly(printSetupOnly), m_flags(flags), m_parent(parent) {}

bool PrintDialog::GetDefaults() {
    // The first call fetches the stored function and the second runs it; an empty function tests
    // false and leaves the choice to the system.
    m_printer = Hook() ? Hook()() : SystemDefaultPrinter();
    // Without a device name there is no printer, so a port that came alone is dropped too.
    if (m_printer.device.empty()) m_printer = {};
    return !m_printer.device.empty();
}

int PrintDialog::DoModal() {
    if (m_printer.device.empty()) GetDefaults();
    // Scripts come before the unattended check, so a scripted showing gets its answer in an
    // unattended run as well.
    if (std::optional<PrintDialogScript> script = Scripts().Take()) {
        std::optional<PrinterChoice> picked = (*script)(m_printer);
        if (!picked) return IDCANCEL;
        m_printer = *picked;
        return IDOK;
    }
    if (IsUnattended()) return IDCANCEL;
    QPrinter printer;
    if (!m_printer.device.empty()) printer.setPrinterName(ToQString(m_printer.device));
    QPrintDialog dialog(&printer, m_parent);
    QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
    if (m_flags & PD_HIDEPRINTTOFILE) options &= ~QAbstractPrintDialog::PrintToFile;
    dialog.setOptions(options);
    if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
    const QString name = printer.printerName();
    if (name.isEmpty()) return IDCANCEL;
    // A name the system does not know gives a null info and so an empty choice; the next line then
    // keeps the name, with no port.
    m_printer = ChoiceOf(QPrinterInfo::printerInfo(name));
    if (m_printer.device.empty()) m_printer.device = FromQString(name);
    return IDOK;
}

}  // namespace platform::ui
