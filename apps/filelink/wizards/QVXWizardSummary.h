// The summary texts of the first and last wizard pages, built from the
// output-information record and the open system.
#pragma once

#include <string>

class CQVXOutInfomation;

// The system, database type, database and link sections, each starting with
// its heading line; lines end in CR LF, sections are separated by an empty line.
std::string QVXDatabaseSummary(const CQVXOutInfomation& info);
// The final page's confirmation text of the three families.
std::string QVXFinalSummary(const CQVXOutInfomation& info, int productType);
// Whether a delivery-format order holds list documents.
int QVXHasDeliveryList(const CQVXOutInfomation& info);
