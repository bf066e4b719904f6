// The output controller's HTML contents and frame pages of document groups.
// This build writes no such pages: every group is taken as provided for.
#include "engine/output/CQVXOutputCtrl.h"

int CQVXOutputCtrl::IsUseIndexFile(const CQVXDocData*) const {
    return 0;
}

int CQVXOutputCtrl::IsAlreadyOut(uint32_t, const std::string&) const {
    return 1;
}

int CQVXOutputCtrl::IsAlreadyOut(const std::vector<uint32_t>&, const std::string&, const std::string&) const {
    return 1;
}

int CQVXOutputCtrl::CreateIndexFile(uint32_t, CQVXDocData*, const std::string&, CQVXOutputProc*) {
    return 1;
}

int CQVXOutputCtrl::CreateFrameFile(uint32_t, CQVXDocData*, const std::string&, const std::string&,
                                    CQVXOutputProc*) {
    return 1;
}

int CQVXOutputCtrl::WriteLinkData(uint32_t, const CQVXDocData*, CQVXOutputProc*) {
    return 1;
}

int CQVXOutputCtrl::WriteLinkDataCover(CQVXOutputProc*) {
    return 1;
}

int CQVXOutputCtrl::WriteLinkDataProg(uint32_t, CQVXDocData*, CQVXOutputProc*) {
    return 1;
}

int CQVXOutputCtrl::WriteFrameData(uint32_t, const CQVXDocData*, const std::string&, CQVXOutputProc*) {
    return 1;
}

int CQVXOutputCtrl::GetFrameTarget(uint32_t, std::string*, std::string*) const {
    return 0;
}

std::string CQVXOutputCtrl::GetLinkFilename(uint32_t, const CQVXDocData*, const std::string&) {
    return {};
}
