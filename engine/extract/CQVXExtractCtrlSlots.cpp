// The category operations, document fillers and row builders of the
// extractor that this build does not fill yet: each succeeds and adds nothing.
#include "engine/extract/CQVXExtractCtrl.h"
#include "request/CQVXRefOption.h"


int CQVXExtractCtrl::ExtractCrossDataToProg(CQVXCobolAPI*, CQVXCrossDocDataToProg*, const CQVXStringArray&,
                                            const CQVXStringArray&) {
    return 1;
}
int CQVXExtractCtrl::ExtractCrossDataToClassMethod(CQVXCobolAPI*, CQVXCrossDocDataToClassMethod*,
                                                   const CQVXStringArray&, const CQVXStringArray&) {
    return 1;
}
int CQVXExtractCtrl::ExtractCrossCopyToProg(CQVXCobolAPI*, CQVXCrossDocCopyToProg*, const CQVXStringArray&,
                                            const CQVXStringArray&) {
    return 1;
}
int CQVXExtractCtrl::ExtractCrossCopyToClassMethod(CQVXCobolAPI*, CQVXCrossDocCopyToClassMethod*,
                                                   const CQVXStringArray&, const CQVXStringArray&) {
    return 1;
}
int CQVXExtractCtrl::ExtractCrossFileToProg(CQVXCobolAPI*, CQVXCrossDocFileToProg*, const CQVXStringArray&,
                                            const CQVXStringArray&) {
    return 1;
}
int CQVXExtractCtrl::ExtractCrossFileToClass(CQVXCobolAPI*, CQVXCrossDocFileToClass*, const CQVXStringArray&,
                                             const CQVXStringArray&) {
    return 1;
}
int CQVXExtractCtrl::ExtractCrossSubProgToProg(CQVXCobolAPI*, CQVXCrossDocSubProgToProg*,
                                               const CQVXStringArray&, const CQVXStringArray&) {
    return 1;
}
int CQVXExtractCtrl::ExtractCrossSubProgToClassMethod(CQVXCobolAPI*, CQVXCrossDocSubProgToClassMethod*,
                                                      const CQVXStringArray&, const CQVXStringArray&) {
    return 1;
}
int CQVXExtractCtrl::ExtractCrossSubSchemaToProg(CQVXCobolAPI*, CQVXCrossDocSubSchemaToProg*,
                                                 const CQVXStringArray&, const CQVXStringArray&) {
    return 1;
}
int CQVXExtractCtrl::ExtractCrossClassToProg(CQVXCobolAPI*, CQVXCrossDocClassToProg*, const CQVXStringArray&,
                                             const CQVXStringArray&) {
    return 1;
}
int CQVXExtractCtrl::ExtractCrossClassToClass(CQVXCobolAPI*, CQVXCrossDocClassToClass*,
                                              const CQVXStringArray&, const CQVXStringArray&) {
    return 1;
}
int CQVXExtractCtrl::ExtractCrossProgToCopy(CQVXCobolAPI*, CQVXCrossDocProgToCopy*, const CQVXStringArray&,
                                            const CQVXStringArray&) {
    return 1;
}
int CQVXExtractCtrl::ExtractCrossClassMethodToCopy(CQVXCobolAPI*, CQVXCrossDocClassMethodToCopy*,
                                                   const CQVXStringArray&, const CQVXStringArray&) {
    return 1;
}

int CQVXExtractCtrl::ExtractProgramCrossReferences() {
    return 1;
}
int CQVXExtractCtrl::ExtractClassCrossReferences() {
    return 1;
}
int CQVXExtractCtrl::ExtractCopyCrossReferences() {
    return 1;
}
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
