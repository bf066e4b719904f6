// Printing a delivered document set: its groups in their fixed order, one
// writer call each, and the report of a failed call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/common/CQVXStringArray.h"

class CQVPRINTMGRApp;
class CQVXDocuments;
class CQVXOutputExcelProc;
class CQVXOutputWordProc;

// One writer call: the documents and whether Excel (else Word) prints them.
struct QVXPrintGroup {
    bool excel = false;
    CQVXStringArray documents;
};

// The calls that print the set, in print order.
std::vector<QVXPrintGroup> QVXPrintGroups(const CQVXDocuments& documents);

// Prints the set the application names (folder and print control file) on
// its printers: 1 when every group was printed, 0 after a message.
int PrintDocumentSet(CQVPRINTMGRApp* app);
// The same with the writers given (started and quit here).
int PrintDocumentSet(CQVPRINTMGRApp* app, CQVXOutputWordProc& word, CQVXOutputExcelProc& excel);

// Reports a failed PrintOut of the list, with the reason the application
// gave (the printer and the cause) on a line of its own; always 0.
int ShowPrintError(const CQVPRINTMGRApp* app, const CQVXStringArray& documents, uint32_t code,
                   const std::string& reason = {});
