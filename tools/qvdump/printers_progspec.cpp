// qvdump printers of the program design documents: module structure
// trees, section trees, interfaces, module definitions, file areas and their
// data items.
#include "docdata/progspec/CQVXClassData.h"
#include "docdata/progspec/CQVXDataAreaDef.h"
#include "docdata/progspec/CQVXDataItem.h"
#include "docdata/progspec/CQVXFileAreaDef.h"
#include "docdata/progspec/CQVXFileData.h"
#include "docdata/progspec/CQVXInterfaceDef.h"
#include "docdata/progspec/CQVXMethodData.h"
#include "docdata/progspec/CQVXMethodInterDef.h"
#include "docdata/progspec/CQVXModuleData.h"
#include "docdata/progspec/CQVXModuleDef.h"
#include "docdata/progspec/CQVXModuleDefFile.h"
#include "docdata/progspec/CQVXModuleDefSubSchema.h"
#include "docdata/progspec/CQVXSectionData.h"
#include "docdata/progspec/CQVXSectionStr.h"
#include "docdata/progspec/CQVXSpcDocClassDef.h"
#include "docdata/progspec/CQVXSpcDocDataAreaDef.h"
#include "docdata/progspec/CQVXSpcDocDataRecordLayout.h"
#include "docdata/progspec/CQVXSpcDocFileAreaDef.h"
#include "docdata/progspec/CQVXSpcDocFileRecordLayout.h"
#include "docdata/progspec/CQVXSpcDocInterfaceDef.h"
#include "docdata/progspec/CQVXSpcDocMethodInterfaceDef.h"
#include "docdata/progspec/CQVXSpcDocModDef.h"
#include "docdata/progspec/CQVXSpcDocModStr.h"
#include "docdata/progspec/CQVXSpcDocSecStr.h"
#include "docdata/progspec/CQVXSubEntryParam.h"
#include "tools/qvdump/DumpPrinter.h"

namespace {

using platform::archive::Object;
using qvdump::Printer;

// Prints the program design documents and their elements. QVDUMP_ELEMENT registers a printer by
// class name and opens its body with the object as o; QVDUMP_DOC adds the document numbers that
// lead to the class. A document prints its base part, its own names and then its lists, whose
// elements go back through Printer to their own printers, down to data items and flexible
// comments. The field macros call getters on o, so the helpers that use them must keep that
// parameter name.
#define QVDUMP_ELEMENT(Class)                                                                          \
    void Print##Class(const Class& o, Printer& p);                                                     \
    const qvdump::Registration s_reg##Class(                                                           \
        #Class, [](const Object& ob, Printer& p) { Print##Class(static_cast<const Class&>(ob), p); }); \
    void Print##Class(const Class& o, Printer& p)

// The semicolon turns the header that ends QVDUMP_ELEMENT into a second declaration of the
// function, which is allowed. The header is then repeated after the number registration, so that
// the braces following the macro form the body.
#define QVDUMP_DOC(Class, ...)                                              \
    QVDUMP_ELEMENT(Class);                                                  \
    const qvdump::DocumentRegistration s_doc##Class({__VA_ARGS__}, #Class); \
    void Print##Class(const Class& o, Printer& p)

// The label is the getter's name without Get: N(Level) becomes p.Number("Level", o.GetLevel()).
// Members without such a getter are printed by direct calls on p.
#define N(Field) p.Number(#Field, o.Get##Field())
#define T(Field) p.Text(#Field, o.Get##Field())

// Prints four fields of the base part; DocFilename and ExtInfo are not shown for these documents.
void Base(const CQVXDocData& o, Printer& p) {
    p.Text("CurrFilename", o.GetCurrFilename());
    p.Text("TargetName", o.GetTargetName());
    p.Text("MainProgram", o.GetMainProgram());
    p.Number("DocumentNum", o.GetDocumentNum());
}

// The comment is a member of its owner, so its address is passed. Going through Object gives it a
// class line and the printer registered for CQVXFlexComment, even when it has no lines.
void Flex(Printer& p, const CQVXFlexComment& flex) {
    p.Object("FlexComment", &flex);
}

QVDUMP_ELEMENT(CQVXDataItem) {
    N(Level);
    N(LevelNum);
    T(DataName);
    T(DataNameJpn);
    T(CommentRecName);
    T(Picture);
    N(Usage);
    N(Occurs);
    N(Length);
    N(Offset);
    N(KeyType);
    T(RedefineData);
    T(TypeDataName);
    // Labelled Clauses in the dump, though the member is DetailList.
    p.Strings("Clauses", o.DetailList);
}

QVDUMP_ELEMENT(CQVXModuleData) {
    N(Level);
    N(Symbol);
    T(ProgName);
    T(ProgNameJpn);
    T(MainEntName);
    T(LinkType);
    N(DupMark);
    Flex(p, o.FlexComment);
}

QVDUMP_DOC(CQVXSpcDocModStr, 210040) {
    Base(o, p);
    T(ProgName);
    T(SourceName);
    p.List("ModuleList", o.ModuleList);
    // Passed by address like the flexible comment, so Keywords appears as a nested object with its
    // own class line and not as a plain list.
    p.Object("Keywords", &o.Keywords);
}

QVDUMP_ELEMENT(CQVXSectionData) {
    N(Level);
    N(Symbol);
    T(ProgSecName);
    T(ParaName);
    T(ProgSecNameJpn);
    N(ThruType);
    N(Range);
    Flex(p, o.FlexComment);
}

QVDUMP_ELEMENT(CQVXSectionStr) {
    T(ProgName);
    T(ProgNameJpn);
    // Second level of the section tree: the document lists these structures, and each of them
    // lists its sections before its own comment.
    p.List("SectionList", o.SectionList);
    Flex(p, o.FlexComment);
}

QVDUMP_DOC(CQVXSpcDocSecStr, 210020, 710020) {
    Base(o, p);
    T(SourceName);
    p.List("SectionStrList", o.SectionStrList);
    p.Object("Keywords", &o.Keywords);
}

QVDUMP_ELEMENT(CQVXSubEntryParam) {
    T(EntryName);
    T(EntryNameJpn);
    p.List("ParamList", o.ParamList);
    Flex(p, o.FlexComment);
}

QVDUMP_ELEMENT(CQVXInterfaceDef) {
    T(ProgName);
    T(ProgNameJpn);
    // The getter is spelled GetAttrbute, so the label is written out here; N would print that
    // spelling.
    p.Number("Attribute", o.GetAttrbute());
    N(LinkType);
    p.List("ParamList", o.ParamList);
    p.List("ReturnList", o.ReturnList);
    p.List("SubEntryList", o.SubEntryList);
    Flex(p, o.FlexComment);
}

QVDUMP_DOC(CQVXSpcDocInterfaceDef, 210030, 710030) {
    Base(o, p);
    T(SourceName);
    p.List("InterfaceList", o.InterfaceList);
    p.Object("Keywords", &o.Keywords);
}

QVDUMP_ELEMENT(CQVXFileData) {
    T(FileName);
    T(AssignName);
    N(OpenMode);
    N(Unit);
    N(FileType);
}

QVDUMP_ELEMENT(CQVXModuleDef) {
    T(ProgName);
    T(ProgNameJpn);
    p.Strings("CommonAreaList", o.CommonAreaList);
    p.List("FileDataList", o.FileDataList);
    // This array is read with GetSize and GetAt, which Printer::List does not take, so its layout
    // is rebuilt by hand: a heading such as "FileInfoArray: 2", then "[0]" and "[1]". The entries
    // are printed in place, without the class line that List would give them.
    p.Group("FileInfoArray: " + std::to_string(o.FileInfoArray.GetSize()), [&] {
        for (int i = 0; i < o.FileInfoArray.GetSize(); ++i) {
            const CQVXModuleDefFile& f = *o.FileInfoArray.GetAt(i);
            p.Group("[" + std::to_string(i) + "]", [&] {
                p.Text("FileName", f.GetFileName());
                p.Text("FileNameJpn", f.GetFileNameJpn());
                p.Number("FileType", f.GetFileType());
                p.Number("FileOrg", f.GetFileOrg());
                p.Text("Assign", f.GetAssign());
                p.Strings("CopyFiles", f.GetCopyFiles());
            });
        }
    });
    // Same layout as FileInfoArray, with the fields of a subschema.
    p.Group("SubSchemaInfoArray: " + std::to_string(o.SubSchemaInfoArray.GetSize()), [&] {
        for (int i = 0; i < o.SubSchemaInfoArray.GetSize(); ++i) {
            const CQVXModuleDefSubSchema& s = *o.SubSchemaInfoArray.GetAt(i);
            p.Group("[" + std::to_string(i) + "]", [&] {
                p.Text("SubSchemaName", s.GetSubSchemaName());
                p.Text("CommentSubSchemaName", s.GetCommentSubSchemaName());
                p.Strings("RecordNames", s.GetRecordNames());
            });
        }
    });
    Flex(p, o.FlexComment);
}

QVDUMP_DOC(CQVXSpcDocModDef, 210010, 710010) {
    Base(o, p);
    T(SourceName);
    p.List("ModuleDefList", o.ModuleDefList);
    p.Object("Keywords", &o.Keywords);
}

QVDUMP_ELEMENT(CQVXFileAreaDef) {
    T(CopyName);
    T(CopyFileName);
    p.List("ItemList", o.ItemList);
}

// Prints what the two file documents share. Both convert to QVXFileDocPart as well as to
// CQVXDocData, so each passes itself to Base and then to this helper; a field added here appears
// in both.
void FilePart(const QVXFileDocPart& o, Printer& p) {
    T(FileName);
    T(FileNameJpn);
    T(AssignName);
    N(RecordType);
    N(FileOrg);
    N(FileType);
    N(DataSize);
    N(BlockLength);
    Flex(p, o.FlexComment);
    p.Object("Keywords", &o.Keywords);
}

QVDUMP_DOC(CQVXSpcDocFileAreaDef, 510010) {
    Base(o, p);
    FilePart(o, p);
    p.List("RecordList", o.RecordList);
}

// Prints the same fields as CQVXSpcDocFileAreaDef. It needs its own entry because its class name
// and document number differ.
QVDUMP_DOC(CQVXSpcDocFileRecordLayout, 510020) {
    Base(o, p);
    FilePart(o, p);
    p.List("RecordList", o.RecordList);
}

QVDUMP_ELEMENT(CQVXDataAreaDef) {
    N(AreaType);
    // Belongs to the area itself and is printed once, ahead of the items.
    N(ParentLength);
    p.List("ItemList", o.ItemList);
}

// Counterpart of FilePart for the two copy documents. The comment and keywords are printed here,
// so they come before the AreaList of either document.
void CopyPart(const QVXCopyDocPart& o, Printer& p) {
    T(CopyName);
    T(CopyFileName);
    T(CommentCopyName);
    Flex(p, o.FlexComment);
    p.Object("Keywords", &o.Keywords);
}

// Each copy document class answers to two numbers, one starting with 8 and one with 9; the dump
// has the same shape for both, and DocumentNum shows which was stored.
QVDUMP_DOC(CQVXSpcDocDataAreaDef, 810010, 910010) {
    Base(o, p);
    CopyPart(o, p);
    p.List("AreaList", o.AreaList);
}

QVDUMP_DOC(CQVXSpcDocDataRecordLayout, 810020, 910020) {
    Base(o, p);
    CopyPart(o, p);
    p.List("AreaList", o.AreaList);
}

QVDUMP_ELEMENT(CQVXClassData) {
    T(ClassName);
    N(Level);
}

QVDUMP_ELEMENT(CQVXMethodData) {
    T(MethodName);
    T(FileName);
    T(MethodInfo);
    T(CommentMethodName);
}

QVDUMP_DOC(CQVXSpcDocClassDef, 610010) {
    Base(o, p);
    T(ClassName);
    T(SourceName);
    T(CommentClassName);
    Flex(p, o.FlexComment);
    // The order of these calls is the order in the dump. Each list prints its heading with a count
    // even when empty, so a class without factory methods still shows "FactoryMethodList: 0".
    p.List("ClassList", o.ClassList);
    p.List("FactoryDataList", o.FactoryDataList);
    p.List("FactoryMethodList", o.FactoryMethodList);
    p.List("ObjectDataList", o.ObjectDataList);
    p.List("ObjectMethodList", o.ObjectMethodList);
    p.List("FileDataList", o.FileDataList);
    p.Object("Keywords", &o.Keywords);
}

QVDUMP_ELEMENT(CQVXMethodInterDef) {
    T(MethodName);
    T(MethodSrcName);
    N(MethodType);
    T(MethodInfo);
    T(CommentMethodName);
    // The comment comes before the parameters here, whereas CQVXInterfaceDef prints it after its
    // lists.
    Flex(p, o.FlexComment);
    p.List("ParamList", o.ParamList);
    p.List("ReturnList", o.ReturnList);
}

QVDUMP_DOC(CQVXSpcDocMethodInterfaceDef, 610020) {
    Base(o, p);
    T(ClassName);
    T(SourceName);
    T(CommentClassName);
    // Each entry prints its own parameter and return lists, so this document shows a method's
    // interface in full, while CQVXMethodData shows only names and texts.
    p.List("MethodList", o.MethodList);
    p.Object("Keywords", &o.Keywords);
}

}  // namespace
