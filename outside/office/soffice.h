// The office suite used for the older binary formats and for printing:
// LibreOffice run headless with a private profile.
#pragma once

#include <functional>
#include <string>

namespace office {

// The soffice program (QVX_SOFFICE, else found on PATH); empty when absent.
std::string FindSoffice();
// Converts src to the format named by the filter extension (doc, xls, pdf)
// and stores the result at target. False with a reason on failure.
bool ConvertWithSoffice(const std::string& src, const std::string& ext, const std::string& target,
                        std::string& error);
// Prints src on printer, a queue of the print service (empty: the default
// destination), as a PDF that LibreOffice makes; true once the queue holds
// the job (print_queue.h). A printer "file:PATH" writes the PDF to PATH instead;
// when PATH is a folder (an existing one, or a path ending in "/"), every job
// is kept there as "NNNN-<name of src>.pdf", numbered on from the highest
// number present (0001 in a new folder), so that the jobs keep their order.
bool PrintWithSoffice(const std::string& src, const std::string& printer, std::string& error);

// The printer of an application's printer text: without the " - <port>"
// (Word) or " on <port>" (Excel) that the text carries after the printer.
// Queue names hold no blank, so the first separator ends them; a "file:"
// target may, so there the last one does.
std::string PrinterWithoutPort(const std::string& text);

// Writes a document in our own format to the path given.
using SaveTo = std::function<void(const std::string& path)>;
// Saves through save into a scratch file (named after target, with ownExt)
// and converts that to ext at target. What save throws passes through, after
// the scratch file is gone.
bool SaveAndConvert(const SaveTo& save, const std::string& ownExt, const std::string& ext,
                    const std::string& target, std::string& error);
// Saves through save into a scratch file (with ownExt) and prints it; the job
// takes its name from jobName when given.
bool SaveAndPrint(const SaveTo& save, const std::string& ownExt, const std::string& printer,
                  std::string& error, const std::string& jobName = {});

}  // namespace office
