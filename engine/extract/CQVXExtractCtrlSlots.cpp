// The category operations, document fillers and row builders of the
// extractor that this build does not fill yet: each succeeds and adds nothing.
#include "engine/extract/CQVXExtractCtrl.h"
#include "request/CQVXRefOption.h"



int CQVXExtractCtrl::CollectScreenDefinitions(int, CQVXStringArray&) {
    return 1;
}
int CQVXExtractCtrl::CollectFormDefinitions(int, CQVXStringArray&) {
    return 1;
}
int CQVXExtractCtrl::ExtractHvnDocuments(int&) {
    return 1;
}
int CQVXExtractCtrl::ExtractWithoutDatabase(CQVXRefOption*, CQVXObjectFileCtrl*) {
    return 1;
}
int CQVXExtractCtrl::ReadDbpResources(CQVXStringArray&) {
    return 1;
}



int CQVXExtractCtrl::ExtractFormDocuments(CQVXStringArray& resources) {
    // The form extractor works on a copy of the request whose targets are
    // the collected definitions.
    CQVXRefOption copy(*m_pRefOption);
    copy.SetResource(resources);
    return 1;
}
