// Compiled only: the GUI-COBOL form list of the document library instantiated
// over the reader's classes, so that a change on either side that breaks
// the other shows at build time.
#include "docdata/lists/CQVXListDocHvnForm.h"
#include "guiproj/CQVXHvnFormDef.h"
#include "guiproj/CQVXHvnHLVDef.h"
#include "guiproj/CQVXHvnModuleDef.h"

template int CQVXListDocHvnForm::SetHvnForm<CQVXHvnHLVDef, CQVXHvnModuleDef, CQVXHvnFormDef>(
    const CQVXHvnHLVDef*, const CQVXHvnModuleDef*, const CQVXHvnFormDef*);
