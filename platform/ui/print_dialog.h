// The common print dialog: the default printer without showing anything, or
// a printer the user picks; answerable by script in tests.
#pragma once

#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace platform::ui {

// A printer as the dialog hands it out: the device (queue) name and the
// port, which is the printer's location text here. CP932 both.
struct PrinterChoice {
    std::string device;
    std::string port;
    bool operator==(const PrinterChoice&) const = default;
};

// The system's default printer; empty device and port when there is none
// (no print service, or no default set).
PrinterChoice SystemDefaultPrinter();

// Tests replace the default printer (an empty function restores the system's).
using DefaultPrinterHook = std::function<PrinterChoice()>;
void SetDefaultPrinterHook(DefaultPrinterHook hook);

// A script answers one showing of the dialog: it gets the printer the
// dialog starts with and returns the printer picked, nothing for Cancel.
using PrintDialogScript = std::function<std::optional<PrinterChoice>(const PrinterChoice& start)>;
void PushPrintDialogScript(PrintDialogScript script);
void ClearPrintDialogScripts();
size_t PendingPrintDialogScripts();

// Flags with the common dialog's values; only those that change what this
// dialog does are kept.
enum PrintDialogFlags : unsigned {
    PD_RETURNDC = 0x100,
    PD_HIDEPRINTTOFILE = 0x100000,
};

class PrintDialog {
public:
    // printSetupOnly: the set-up form of the dialog (printer choice only;
    // this stand-in shows the same form either way).
    PrintDialog(bool printSetupOnly, unsigned flags, QWidget* parent = nullptr);
    virtual ~PrintDialog() = default;

    // Takes the default printer without showing the dialog; false when there
    // is none (device and port are then empty).
    bool GetDefaults();
    // Shows the dialog at the printer held (the default when none is held);
    // IDOK with the printer picked, IDCANCEL leaving it as it was. Unattended
    // and unscripted: IDCANCEL without showing anything.
    int DoModal();

    std::string GetDeviceName() const { return m_printer.device; }
    std::string GetPortName() const { return m_printer.port; }
    unsigned GetFlags() const { return m_flags; }
    bool IsPrintSetupOnly() const { return m_printSetupOnly; }

private:
    bool m_printSetupOnly;
    unsigned m_flags;
    QWidget* m_parent;
    PrinterChoice m_printer;
};

}  // namespace platform::ui
