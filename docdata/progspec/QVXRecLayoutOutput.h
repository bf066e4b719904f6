// What the two record layout documents share: the drawing options taken
// from the request, the notes of a record, the hand-over of items to the
// drawing engine and the insertion of the pages it draws.
#pragma once

#include <cstdint>
#include <string>

#include "reclayout/QVXRecLayout.h"

class CQVXDataItem;
class CQVXOutputProc;
class CQVXRecLayoutControl;
class CQVXRefOption;

// The options of a document of that number and picture kind; false when the
// product folder is not known.
bool QVXFillLayoutOption(tagQVXRECLAYOUTOPTION& option, CQVXRefOption* view, uint32_t document,
                         uint16_t kind);

// The notes of a record from its first item: its TYPE, TYPEDEF and
// REDEFINES clauses, with the Japanese names in Japanese-name mode.
std::string QVXRecordNotes(const CQVXDataItem& first, bool japanese);

// The item record of a data item, its offset less base and its level plus
// levelDelta.
tagQVXDATAITEM QVXLayoutItemOf(const CQVXDataItem& item, int base, int levelDelta);

// Hands the request the error record of a drawing result other than 100
// and 110: memory, or the engine's own failures; a result the engine does
// not document counts as a failure of the picture file.
void QVXSetLayoutError(CQVXRefOption* view, int result, uint32_t document);

// Draws the items handed over and inserts every page; after the pages of
// the document's last record, the last character too. False at a failure,
// the error record set for drawing failures.
bool QVXDrawLayout(CQVXRecLayoutControl& engine, CQVXOutputProc* writer, CQVXRefOption* view, uint16_t kind,
                   bool lastRecord, uint32_t document);
