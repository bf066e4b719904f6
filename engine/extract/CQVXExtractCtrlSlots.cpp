// The category operations, document fillers and row builders of the
// extractor that this build does not fill yet: each succeeds and adds nothing.
#include "engine/extract/CQVXExtractCtrl.h"
#include "request/CQVXRefOption.h"


// Answers requests for cross-reference documents and their rows with a plain 1, reading no
// argument and touching no state, so the calls may come in whatever order and number.
int CQVXExtractCtrl::ExtractCrossDataToProg(CQVXCobolAPI*, CQVXCrossDocDataToProg*, const CQVXStringArray&,
                                            const CQVXStringArray&) {
    return 1;
}
// The document pointer is never followed, so even null gives 1, unlike ExtractSecStr, which
// returns 0 for a null document.
int CQVXExtractCtrl::ExtractCrossDataToClassMethod(CQVXCobolAPI*, CQVXCrossDocDataToClassMethod*,
                                                   const CQVXStringArray&, const CQVXStringArray&) {
    return 1;
}
int CQVXExtractCtrl::ExtractCrossCopyToProg(CQVXCobolAPI*, CQVXCrossDocCopyToProg*, const CQVXStringArray&,
                                            const CQVXStringArray&) {
    return 1;
}
// The two name lists are not looked at, so empty and filled lists lead to the same result.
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
// No call to the COBOL API is made here, so nothing is allocated that a caller would have to
// release.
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
// A result of 1 says nothing about content: a document that was empty before the call is still
// empty after it.
int CQVXExtractCtrl::ExtractCrossClassToProg(CQVXCobolAPI*, CQVXCrossDocClassToProg*, const CQVXStringArray&,
                                             const CQVXStringArray&) {
    return 1;
}
int CQVXExtractCtrl::ExtractCrossClassToClass(CQVXCobolAPI*, CQVXCrossDocClassToClass*,
                                              const CQVXStringArray&, const CQVXStringArray&) {
    return 1;
}
// Entries already in the document stay as they are, because it is not cleared either.
int CQVXExtractCtrl::ExtractCrossProgToCopy(CQVXCobolAPI*, CQVXCrossDocProgToCopy*, const CQVXStringArray&,
                                            const CQVXStringArray&) {
    return 1;
}
int CQVXExtractCtrl::ExtractCrossClassMethodToCopy(CQVXCobolAPI*, CQVXCrossDocClassMethodToCopy*,
                                                   const CQVXStringArray&, const CQVXStringArray&) {
    return 1;
}

// Takes no document or API, so an implementation would have to work from members of the extractor.
// The 1 lets a caller that stops on 0 go on.
int CQVXExtractCtrl::ExtractProgramCrossReferences() {
    return 1;
}
// Does not depend on the program cross-references having been extracted first.
int CQVXExtractCtrl::ExtractClassCrossReferences() {
    return 1;
}
// Repeated calls have no effect that adds up.
int CQVXExtractCtrl::ExtractCopyCrossReferences() {
    return 1;
}
