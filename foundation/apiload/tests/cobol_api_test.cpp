// The COBOL analysis binding against a stand-in library: all-or-none
// loading, the version gate, the database lifecycle and every wrapper's
// argument order.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "foundation/apiload/CQVXCobolAPI.h"
#include "foundation/apiload/tests/registry_support.h"
#include "platform/testing/qvtest.h"

namespace {

const char* const kCobolKey = "SOFTWARE\\Korvane\\COBOL";

// Distinct values for the j-th argument of a wrapper: pointers 0x100, 0x200,
// ..., numbers 3, 6, ...
template <class T>
T P(int j) {
    return reinterpret_cast<T>(intptr_t{0x100} * (j + 1));
}
template <class T>
T V(int j) {
    return static_cast<T>((j + 1) * 3);
}

struct QueryCase {
    int slot;
    const char* name;
    std::vector<intptr_t> args;
    std::function<int(CQVXCobolAPI&)> call;
};

const std::vector<QueryCase>& Queries() {
    static const std::vector<QueryCase> queries = {
        {5,
         "KTAGetProgInModule",
         {256, 512},
         [](CQVXCobolAPI& a) {
             return a.KTAGetProgInModule(P<tagKTAMODULENAMEINFO*>(0), P<tagKTAPROGRAMINFO**>(1));
         }},
        {6,
         "KTAGetInternalProg",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetInternalProg(P<tagKTAMODULENAMEINFO*>(0), P<tagKTAPROGRAMINFO*>(1),
                                         P<tagKTAPROGRAMINFO**>(2));
         }},
        {7,
         "KTAGetExternalProg",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetExternalProg(P<tagKTAMODULENAMEINFO*>(0), P<tagKTAPROGRAMINFO*>(1),
                                         P<tagKTAPROGRAMINFO**>(2));
         }},
        {8,
         "KTAGetCallInfo",
         {256, 512, 9, 1024},
         [](CQVXCobolAPI& a) {
             return a.KTAGetCallInfo(P<tagKTAMODULENAMEINFO*>(0), P<void*>(1), V<uint8_t>(2),
                                     P<tagKTACALLNAMEINFO**>(3));
         }},
        {9,
         "KTAGetSubEntry",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetSubEntry(P<tagKTAMODULENAMEINFO*>(0), P<tagKTAPROGRAMINFO*>(1),
                                     P<tagKTAPROGRAMINFO**>(2));
         }},
        {10,
         "KTAGetMainEntry",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetMainEntry(P<tagKTAMODULENAMEINFO*>(0), P<tagKTAPROGRAMINFO*>(1),
                                      P<tagKTAPROGRAMINFO**>(2));
         }},
        {11,
         "KTAGetProcedureParameter",
         {256, 512, 9, 12, 1280},
         [](CQVXCobolAPI& a) {
             return a.KTAGetProcedureParameter(P<tagKTAMODULENAMEINFO*>(0), P<void*>(1), V<uint8_t>(2),
                                               V<int>(3), P<tagKTAPARAMETERINFO**>(4));
         }},
        {12,
         "KTAGetProcedureLinkageType",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetProcedureLinkageType(P<tagKTAMODULENAMEINFO*>(0), P<tagKTAPROGRAMINFO*>(1),
                                                 P<uint8_t*>(2));
         }},
        {13,
         "KTAGetParameterOfCall",
         {256, 512, 9, 1024},
         [](CQVXCobolAPI& a) {
             return a.KTAGetParameterOfCall(P<tagKTASEARCHINFO*>(0), P<tagKTACALLNAMEINFO*>(1), V<int>(2),
                                            P<tagKTAPARAMETERINFO**>(3));
         }},
        {14,
         "KTAGetModuleOfSourceUnit",
         {256, 6, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetModuleOfSourceUnit(P<void*>(0), V<uint8_t>(1), P<tagKTAMODULENAMEINFO**>(2));
         }},
        {15,
         "KTASRFOption",
         {256, 6, 768, 1024},
         [](CQVXCobolAPI& a) { return a.KTASRFOption(P<void*>(0), V<uint8_t>(1), P<int*>(2), P<int*>(3)); }},
        {16,
         "KTAGetCopyFileInSourceUnit",
         {256, 512, 9, 12, 1280},
         [](CQVXCobolAPI& a) {
             return a.KTAGetCopyFileInSourceUnit(P<tagKTAMODULENAMEINFO*>(0), P<void*>(1), V<uint8_t>(2),
                                                 V<uint8_t>(3), P<tagKTACOPYINFO**>(4));
         }},
        {17,
         "KTAGetChildCopyFile",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetChildCopyFile(P<tagKTASEARCHINFO*>(0), P<tagKTACOPYINFO*>(1),
                                          P<tagKTACOPYINFO**>(2));
         }},
        {18,
         "KTAGetParentCopyFile",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetParentCopyFile(P<tagKTASEARCHINFO*>(0), P<tagKTACOPYINFO*>(1),
                                           P<tagKTACOPYINFO**>(2));
         }},
        {19,
         "KTAGetCopyNameOfData",
         {256, 512, 9, 1024},
         [](CQVXCobolAPI& a) {
             return a.KTAGetCopyNameOfData(P<tagKTASEARCHINFO*>(0), P<void*>(1), V<uint8_t>(2),
                                           P<tagKTACOPYINFO**>(3));
         }},
        {20,
         "KTAGetDefineFile",
         {256, 512, 9, 1024},
         [](CQVXCobolAPI& a) {
             return a.KTAGetDefineFile(P<tagKTAMODULENAMEINFO*>(0), P<void*>(1), V<uint8_t>(2),
                                       P<tagKTAFILEINFO**>(3));
         }},
        {21,
         "KTAGetItemInFile",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetItemInFile(P<tagKTASEARCHINFO*>(0), P<tagKTAFILEINFO*>(1),
                                       P<tagKTADATAITEMINFO**>(2));
         }},
        {22,
         "KTAGetDefineFileInCopyFile",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetDefineFileInCopyFile(P<tagKTASEARCHINFO*>(0), P<tagKTACOPYINFO*>(1),
                                                 P<tagKTAFILEINFO**>(2));
         }},
        {23,
         "KTAGetAssign",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetAssign(P<tagKTASEARCHINFO*>(0), P<tagKTAFILEINFO*>(1), P<tagKTAASSIGNDATA**>(2));
         }},
        {24,
         "KTAGetFormat",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetFormat(P<tagKTASEARCHINFO*>(0), P<tagKTAFILEINFO*>(1), P<tagKTACOMMONDATA**>(2));
         }},
        {25,
         "KTAGetSymbolicDestination",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetSymbolicDestination(P<tagKTASEARCHINFO*>(0), P<tagKTAFILEINFO*>(1),
                                                P<tagKTACOMMONDATA**>(2));
         }},
        {26,
         "KTAGetFileKeyInfo",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetFileKeyInfo(P<tagKTASEARCHINFO*>(0), P<tagKTAFILEINFO*>(1),
                                        P<tagKTAFILEKEYINFO**>(2));
         }},
        {27,
         "KTACheckClauseFile",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTACheckClauseFile(P<tagKTASEARCHINFO*>(0), P<tagKTAFILEINFO*>(1),
                                         P<tagKTAFILECLAUSE**>(2));
         }},
        {28,
         "KTAGetLabelInSourceUnit",
         {256, 512, 9, 1024},
         [](CQVXCobolAPI& a) {
             return a.KTAGetLabelInSourceUnit(P<tagKTAMODULENAMEINFO*>(0), P<void*>(1), V<uint8_t>(2),
                                              P<tagKTAPROCNAMEINFO**>(3));
         }},
        {29,
         "KTAGetChildLabelOfPerform",
         {3, 512, 768, 1024},
         [](CQVXCobolAPI& a) {
             return a.KTAGetChildLabelOfPerform(V<int>(0), P<tagKTASEARCHINFO*>(1), P<tagKTAPROCNAMEINFO*>(2),
                                                P<tagKTAPROCREFINFO**>(3));
         }},
        {30,
         "KTAGetCallInfoInLabel",
         {3, 512, 768, 1024},
         [](CQVXCobolAPI& a) {
             return a.KTAGetCallInfoInLabel(V<int>(0), P<tagKTASEARCHINFO*>(1), P<tagKTAPROCNAMEINFO*>(2),
                                            P<tagKTACALLNAMEINFO**>(3));
         }},
        {31,
         "KTAGetParentItem",
         {256, 512, 9, 1024},
         [](CQVXCobolAPI& a) {
             return a.KTAGetParentItem(P<tagKTASEARCHINFO*>(0), P<tagKTADATAITEMINFO*>(1), V<int>(2),
                                       P<tagKTADATAITEMINFO**>(3));
         }},
        {32,
         "KTAGetChildLevel",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetChildLevel(P<tagKTASEARCHINFO*>(0), P<tagKTADATAITEMINFO*>(1),
                                       P<tagKTADATAITEMINFO**>(2));
         }},
        {33,
         "KTAGetRedefineBy",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetRedefineBy(P<tagKTASEARCHINFO*>(0), P<tagKTADATAITEMINFO*>(1),
                                       P<tagKTADATAITEMINFO**>(2));
         }},
        {34,
         "KTAGetRedefineOf",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetRedefineOf(P<tagKTASEARCHINFO*>(0), P<tagKTADATAITEMINFO*>(1),
                                       P<tagKTADATAITEMINFO**>(2));
         }},
        {35,
         "KTAGetRenamesOf",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetRenamesOf(P<tagKTASEARCHINFO*>(0), P<tagKTADATAITEMINFO*>(1),
                                      P<tagKTADATAITEMINFO**>(2));
         }},
        {36,
         "KTAGetDefineItemInSection",
         {256, 512, 9, 12, 1280},
         [](CQVXCobolAPI& a) {
             return a.KTAGetDefineItemInSection(P<tagKTAMODULENAMEINFO*>(0), P<void*>(1), V<uint8_t>(2),
                                                V<uint8_t>(3), P<tagKTADATAITEMINFO**>(4));
         }},
        {37,
         "KTAGetPictureData",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetPictureData(P<tagKTASEARCHINFO*>(0), P<tagKTADATAITEMINFO*>(1),
                                        P<tagKTACOMMONDATA**>(2));
         }},
        {38,
         "KTAGetValue",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetValue(P<tagKTASEARCHINFO*>(0), P<tagKTADATAITEMINFO*>(1),
                                  P<tagKTALITERALINFO**>(2));
         }},
        {39,
         "KTAGetUsage",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetUsage(P<tagKTASEARCHINFO*>(0), P<tagKTADATAITEMINFO*>(1), P<int*>(2));
         }},
        {40,
         "KTAGetOccurs",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetOccurs(P<tagKTASEARCHINFO*>(0), P<tagKTADATAITEMINFO*>(1),
                                   P<tagKTAOCCURSDATA**>(2));
         }},
        {41,
         "KTAGetPrintPos",
         {256, 512, 768, 1024},
         [](CQVXCobolAPI& a) {
             return a.KTAGetPrintPos(P<tagKTASEARCHINFO*>(0), P<tagKTADATAITEMINFO*>(1), P<int*>(2),
                                     P<int*>(3));
         }},
        {42,
         "KTAGetRelative",
         {256, 512, 9, 1024, 1280},
         [](CQVXCobolAPI& a) {
             return a.KTAGetRelative(P<tagKTASEARCHINFO*>(0), P<tagKTADATAITEMINFO*>(1), V<int>(2),
                                     P<int*>(3), P<int*>(4));
         }},
        {43,
         "KTAGetDisplacementOfParent",
         {256, 512, 9, 1024, 1280},
         [](CQVXCobolAPI& a) {
             return a.KTAGetDisplacementOfParent(P<tagKTASEARCHINFO*>(0), P<tagKTADATAITEMINFO*>(1),
                                                 V<int>(2), P<int*>(3), P<int*>(4));
         }},
        {44,
         "KTAGetAttributeOfNumericItem",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetAttributeOfNumericItem(P<tagKTASEARCHINFO*>(0), P<tagKTADATAITEMINFO*>(1),
                                                   P<tagKTANUMERICDATA**>(2));
         }},
        {45,
         "KTAGetCharacterType",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetCharacterType(P<tagKTASEARCHINFO*>(0), P<tagKTADATAITEMINFO*>(1),
                                          P<tagKTACHARTYPEDATA**>(2));
         }},
        {46,
         "KTAGetEncoding",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetEncoding(P<tagKTASEARCHINFO*>(0), P<tagKTADATAITEMINFO*>(1), P<int*>(2));
         }},
        {47,
         "KTAGetBasedOn",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetBasedOn(P<tagKTASEARCHINFO*>(0), P<tagKTADATAITEMINFO*>(1),
                                    P<tagKTADATAITEMINFO**>(2));
         }},
        {48,
         "KTACheckClauseData",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTACheckClauseData(P<tagKTASEARCHINFO*>(0), P<tagKTADATAITEMINFO*>(1),
                                         P<tagKTAITEMCLAUSE**>(2));
         }},
        {49,
         "KTAGetFirstItemInCopyFile",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetFirstItemInCopyFile(P<tagKTASEARCHINFO*>(0), P<tagKTACOPYINFO*>(1),
                                                P<tagKTADATAITEMINFO**>(2));
         }},
        {50,
         "KTAGetTypeDataItem",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetTypeDataItem(P<tagKTASEARCHINFO*>(0), P<tagKTADATAITEMINFO*>(1),
                                         P<tagKTADATAITEMINFO**>(2));
         }},
        {51,
         "KTAGetClassInModule",
         {256, 512},
         [](CQVXCobolAPI& a) {
             return a.KTAGetClassInModule(P<tagKTAMODULENAMEINFO*>(0), P<tagKTACLASSINFO**>(1));
         }},
        {52,
         "KTAGetMethodInModule",
         {256, 512},
         [](CQVXCobolAPI& a) {
             return a.KTAGetMethodInModule(P<tagKTAMODULENAMEINFO*>(0), P<tagKTAMETHODINFO**>(1));
         }},
        {53,
         "KTAGetMethodInClass",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetMethodInClass(P<tagKTAMODULENAMEINFO*>(0), P<tagKTACLASSINFO*>(1),
                                          P<tagKTAMETHODINFO**>(2));
         }},
        {54,
         "KTAGetClassOfMethod",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetClassOfMethod(P<tagKTAMODULENAMEINFO*>(0), P<tagKTAMETHODINFO*>(1),
                                          P<tagKTACLASSINFO**>(2));
         }},
        {55,
         "KTAGetObjectInClass",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetObjectInClass(P<tagKTAMODULENAMEINFO*>(0), P<tagKTACLASSINFO*>(1),
                                          P<tagKTAOBJECTINFO**>(2));
         }},
        {56,
         "KTAGetMethodInObject",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetMethodInObject(P<tagKTAMODULENAMEINFO*>(0), P<tagKTAOBJECTINFO*>(1),
                                           P<tagKTAMETHODINFO**>(2));
         }},
        {57,
         "KTAGetSuperClass",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetSuperClass(P<tagKTAMODULENAMEINFO*>(0), P<tagKTACLASSINFO*>(1),
                                       P<tagKTACLASSINFO**>(2));
         }},
        {58,
         "KTAGetSubClass",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetSubClass(P<tagKTAMODULENAMEINFO*>(0), P<tagKTACLASSINFO*>(1),
                                     P<tagKTACLASSINFO**>(2));
         }},
        {59,
         "KTAGetReferenceClass",
         {256, 512, 9, 1024},
         [](CQVXCobolAPI& a) {
             return a.KTAGetReferenceClass(P<tagKTAMODULENAMEINFO*>(0), P<void*>(1), V<uint8_t>(2),
                                           P<tagKTACLASSINFO**>(3));
         }},
        {60,
         "KTAGetReferencedByClass",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetReferencedByClass(P<tagKTAMODULENAMEINFO*>(0), P<tagKTACLASSINFO*>(1),
                                              P<tagKTACLASSINFO**>(2));
         }},
        {61,
         "KTAGetReferencedByProg",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetReferencedByProg(P<tagKTAMODULENAMEINFO*>(0), P<tagKTACLASSINFO*>(1),
                                             P<tagKTAPROGRAMINFO**>(2));
         }},
        {62,
         "KTAGetReferencedByMethod",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetReferencedByMethod(P<tagKTAMODULENAMEINFO*>(0), P<tagKTACLASSINFO*>(1),
                                               P<tagKTAMETHODINFO**>(2));
         }},
        {63,
         "KTAGetAttributeOfObjectItem",
         {256, 512, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetAttributeOfObjectItem(P<tagKTASEARCHINFO*>(0), P<tagKTADATAITEMINFO*>(1),
                                                  P<tagKTAOBJECTITEMINFO**>(2));
         }},
        {64,
         "KTAGetModuleInDB",
         {3, 512},
         [](CQVXCobolAPI& a) { return a.KTAGetModuleInDB(V<int>(0), P<tagKTAMODULENAMEINFO**>(1)); }},
        {65,
         "KTAGetFileOperPos",
         {256, 512},
         [](CQVXCobolAPI& a) {
             return a.KTAGetFileOperPos(P<tagKTAFILEINFO*>(0), P<tagKTAPOSITIONINFO**>(1));
         }},
        {66,
         "KTAGetItemUsePos",
         {256, 512},
         [](CQVXCobolAPI& a) {
             return a.KTAGetItemUsePos(P<tagKTADATAITEMINFO*>(0), P<tagKTAPOSITIONINFO**>(1));
         }},
        {67,
         "KTAGetCallNameInfoInSource",
         {256, 6, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetCallNameInfoInSource(P<tagKTAMODULENAMEINFO*>(0), V<int>(1),
                                                 P<tagKTASRCCALLNAMEINFO**>(2));
         }},
        {68,
         "KTAGetCopyFileInSource",
         {256, 6, 9, 1024},
         [](CQVXCobolAPI& a) {
             return a.KTAGetCopyFileInSource(P<tagKTAMODULENAMEINFO*>(0), V<int>(1), V<uint8_t>(2),
                                             P<tagKTASRCDATAINFO**>(3));
         }},
        {69,
         "KTAGetFileInfoInSource",
         {256, 6, 9, 1024},
         [](CQVXCobolAPI& a) {
             return a.KTAGetFileInfoInSource(P<tagKTAMODULENAMEINFO*>(0), V<int>(1), V<int>(2),
                                             P<tagKTASRCDATAINFO**>(3));
         }},
        {70,
         "KTAGetItemInSource",
         {256, 6, 9, 1024},
         [](CQVXCobolAPI& a) {
             return a.KTAGetItemInSource(P<tagKTAMODULENAMEINFO*>(0), V<int>(1), V<int>(2),
                                         P<tagKTASRCDATAINFO**>(3));
         }},
        {71,
         "KTAGetReferenceClassInSource",
         {256, 6, 768},
         [](CQVXCobolAPI& a) {
             return a.KTAGetReferenceClassInSource(P<tagKTAMODULENAMEINFO*>(0), V<int>(1),
                                                   P<tagKTASRCCLASSINFO**>(2));
         }},
    };
    return queries;
}

// The stand-in's test controls, reached through a second load of the same
// file (the same loaded image).
class StandIn {
public:
    explicit StandIn(const std::string& folder) {
        EXPECT_TRUE(m_lib.Load(folder, "KCANALYSIS.DLL")) << m_lib.LastErrorText();
    }
    void SetResult(int result, const tagKTAERRORINFO* error = nullptr) {
        m_lib.GetProc<void (*)(int, const tagKTAERRORINFO*)>("QvxKtaTestSetResult")(result, error);
    }
    int LastSlot() { return m_lib.GetProc<int (*)()>("QvxKtaTestLastSlot")(); }
    int Calls() { return m_lib.GetProc<int (*)()>("QvxKtaTestCalls")(); }
    void* LastError() { return m_lib.GetProc<void* (*)()>("QvxKtaTestLastError")(); }
    uint32_t LastHandle() { return m_lib.GetProc<uint32_t (*)()>("QvxKtaTestLastHandle")(); }
    void* LastContext() { return m_lib.GetProc<void* (*)()>("QvxKtaTestLastContext")(); }
    int ContextWasZero() { return m_lib.GetProc<int (*)()>("QvxKtaTestContextWasZero")(); }
    int ArgCount() { return m_lib.GetProc<int (*)()>("QvxKtaTestArgCount")(); }
    intptr_t Arg(int i) { return m_lib.GetProc<intptr_t (*)(int)>("QvxKtaTestArg")(i); }

private:
    platform::module::Library m_lib;
};

class CobolApiTest : public ::testing::Test {
protected:
    void SetUp() override { UseFolder("cobol"); }
    void UseFolder(const char* folder) {
        ASSERT_TRUE(
            qvapitest::SetMachineString(kCobolKey, "Product_Directory", qvapitest::ModFolder(folder)));
    }
    void SetVersion(const std::string& version) {
        ASSERT_TRUE(qvapitest::SetMachineString(kCobolKey, "CurrentVersion", version));
    }
    qvtest::TempRegistry m_registry;
    StandIn m_standIn{qvapitest::ModFolder("cobol")};
};

TEST_F(CobolApiTest, EveryQueryNeedsTheLibraryAndAnOpenDatabase) {
    ASSERT_EQ(Queries().size(), 67u);
    CQVXCobolAPI api;
    const int before = m_standIn.Calls();
    for (const QueryCase& q : Queries()) EXPECT_EQ(q.call(api), 0) << q.name;
    EXPECT_EQ(api.KTACloseDB(), 0);
    EXPECT_EQ(api.KTAOpenDB("/x.dbm"), 0);
    EXPECT_EQ(api.KTADeleteInterface(1, nullptr), 0);
    ASSERT_EQ(api.Load(1), 1);
    for (const QueryCase& q : Queries()) EXPECT_EQ(q.call(api), 0) << q.name;
    EXPECT_EQ(api.KTACloseDB(), 0);
    EXPECT_EQ(m_standIn.Calls(), before);
}

TEST_F(CobolApiTest, WrappersPassRecordHandleArgumentsAndContext) {
    CQVXCobolAPI api;
    ASSERT_EQ(api.Load(1), 1);
    ASSERT_NE(api.KTAOpenDB("/sys/a.dbm"), 0);
    EXPECT_EQ(m_standIn.LastSlot(), 2);
    EXPECT_EQ(m_standIn.ContextWasZero(), 1);
    void* const context = m_standIn.LastContext();
    void* const record = m_standIn.LastError();
    ASSERT_NE(context, nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(api.IsDBOpen(), 1);

    for (int result : {1, 7}) {
        m_standIn.SetResult(result);
        for (const QueryCase& q : Queries()) {
            EXPECT_EQ(q.call(api), result) << q.name;
            EXPECT_EQ(m_standIn.LastSlot(), q.slot) << q.name;
            EXPECT_EQ(m_standIn.LastError(), record) << q.name;
            EXPECT_EQ(m_standIn.LastHandle(), 0x4D2u) << q.name;
            EXPECT_EQ(m_standIn.LastContext(), context) << q.name;
            ASSERT_EQ(m_standIn.ArgCount(), static_cast<int>(q.args.size())) << q.name;
            for (size_t i = 0; i < q.args.size(); ++i) EXPECT_EQ(m_standIn.Arg(int(i)), q.args[i]) << q.name;
        }
    }
    m_standIn.SetResult(1);
    EXPECT_NE(api.KTACloseDB(), 0);
    EXPECT_EQ(m_standIn.LastSlot(), 4);
    EXPECT_EQ(m_standIn.LastContext(), context);
    EXPECT_EQ(api.IsDBOpen(), 0);
}

TEST_F(CobolApiTest, VersionGateOfMode2) {
    const std::pair<const char*, int> cases[] = {
        {"V70L9", 0}, {"V70L10", 1}, {"V70L11", 1}, {"V69L99", 0}, {"", 0}};
    for (const auto& [version, expected] : cases) {
        SetVersion(version);
        CQVXCobolAPI api;
        EXPECT_EQ(api.Load(2), expected) << version;
        EXPECT_EQ(api.GetInstance() != nullptr, expected == 1) << version;
        CQVXCobolAPI anyVersion;
        EXPECT_EQ(anyVersion.Load(1), 1) << version;
    }
    qvtest::TempRegistry noVersion;
    UseFolder("cobol");
    CQVXCobolAPI api;
    EXPECT_EQ(api.Load(2), 0);
    EXPECT_EQ(api.Load(0), 1);
}

TEST_F(CobolApiTest, LoadsOnceAndAgainAfterUnload) {
    CQVXCobolAPI api;
    ASSERT_EQ(api.Load(1), 1);
    HINSTANCE first = api.GetInstance();
    EXPECT_EQ(api.Load(1), 1);
    EXPECT_EQ(api.GetInstance(), first);
    api.UnLoad();
    EXPECT_EQ(api.GetInstance(), nullptr);
    EXPECT_EQ(api.KTADeleteDB("/a.dbm"), 0);
    ASSERT_EQ(api.Load(1), 1);
    EXPECT_NE(api.GetInstance(), nullptr);
}

TEST_F(CobolApiTest, OneMissingEntryFailsTheWholeBinding) {
    UseFolder("cobol_partial");
    CQVXCobolAPI api;
    EXPECT_EQ(api.Load(1), 0);
    EXPECT_EQ(api.GetInstance(), nullptr);
    EXPECT_EQ(api.KTADeleteDB("/a.dbm"), 0);
    int version = 0;
    EXPECT_EQ(api.KTAGetDBVersion(&version), 0);
    UseFolder("nowhere");
    EXPECT_EQ(api.Load(1), 0);
    EXPECT_EQ(api.GetInstance(), nullptr);
}

TEST_F(CobolApiTest, OpenAndCloseLifecycle) {
    CQVXCobolAPI api;
    ASSERT_EQ(api.Load(1), 1);
    // Without an open database: version, create, delete and release work.
    int version = 0;
    EXPECT_NE(api.KTAGetDBVersion(&version), 0);
    EXPECT_EQ(version, 4);
    const char* list[] = {"a", nullptr};
    EXPECT_NE(api.KTACreateDB(40, "/n.dbm", list), 0);
    EXPECT_EQ(m_standIn.LastSlot(), 0);
    EXPECT_EQ(m_standIn.Arg(0), 40);
    EXPECT_EQ(m_standIn.Arg(1), reinterpret_cast<intptr_t>("/n.dbm"));
    EXPECT_EQ(m_standIn.Arg(2), reinterpret_cast<intptr_t>(list));
    EXPECT_NE(api.KTADeleteDB("/n.dbm"), 0);
    EXPECT_EQ(m_standIn.LastSlot(), 1);
    int block = 0;
    EXPECT_NE(api.KTADeleteInterface(5, &block), 0);
    EXPECT_EQ(m_standIn.LastSlot(), 72);
    EXPECT_EQ(m_standIn.Arg(0), 5);
    EXPECT_EQ(m_standIn.Arg(1), reinterpret_cast<intptr_t>(&block));

    // A failed open leaves nothing open; the next attempt calls again.
    tagKTAERRORINFO failure{3, 4, 5, 6, "open failed"};
    m_standIn.SetResult(0, &failure);
    const int calls = m_standIn.Calls();
    EXPECT_EQ(api.KTAOpenDB("/a.dbm"), 0);
    EXPECT_EQ(api.IsDBOpen(), 0);
    tagKTAERRORINFO got{};
    api.GetLastAPIError(&got);
    EXPECT_EQ(std::memcmp(&got, &failure, sizeof got), 0);
    EXPECT_EQ(api.KTAGetProgInModule(nullptr, nullptr), 0);
    m_standIn.SetResult(1);
    EXPECT_NE(api.KTAOpenDB("/a.dbm"), 0);
    EXPECT_EQ(m_standIn.Calls(), calls + 2);
    EXPECT_EQ(api.IsDBOpen(), 1);

    // A second open is refused without a call and without touching the record.
    m_standIn.SetResult(1, &failure);
    EXPECT_NE(api.KTAGetModuleInDB(1, nullptr), 0);
    EXPECT_EQ(api.KTAOpenDB("/b.dbm"), 0);
    EXPECT_EQ(m_standIn.Calls(), calls + 3);
    api.GetLastAPIError(&got);
    EXPECT_EQ(got.aCode, 6);
    EXPECT_STREQ(got.message, "open failed");
    EXPECT_EQ(api.IsDBOpen(), 1);

    // Close clears the open flag even when the library fails it.
    m_standIn.SetResult(0, &failure);
    EXPECT_EQ(api.KTACloseDB(), 0);
    EXPECT_EQ(api.IsDBOpen(), 0);
    EXPECT_EQ(api.KTAGetModuleInDB(1, nullptr), 0);
    EXPECT_EQ(api.KTACloseDB(), 0);
    EXPECT_EQ(m_standIn.Calls(), calls + 4);
    m_standIn.SetResult(1);
}

}  // namespace
