// qvdump printers of the output request's classes and of the print control
// file's document record.
#include "foundation/common/CQVXDocuments.h"
#include "request/CQVXOOpOption.h"
#include "request/CQVXOOpOutDocInfClass.h"
#include "request/CQVXOOpOutDocInfCopyCross.h"
#include "request/CQVXOOpOutDocInfCpyList.h"
#include "request/CQVXOOpOutDocInfDataItemCross.h"
#include "request/CQVXOOpOutDocInfFile.h"
#include "request/CQVXOOpOutDocInfFileCross.h"
#include "request/CQVXOOpOutDocInfForm.h"
#include "request/CQVXOOpOutDocInfItemExp.h"
#include "request/CQVXOOpOutDocInfLay.h"
#include "request/CQVXOOpOutDocInfMod.h"
#include "request/CQVXOOpOutDocInfPrgList.h"
#include "request/CQVXOOpOutDocInfRecLay.h"
#include "request/CQVXOOpOutDocInfSec.h"
#include "tools/qvdump/DumpPrinter.h"

namespace {

using platform::archive::Object;
using qvdump::Printer;

// Declares the printer, creates a static Registration that ties the class name to a lambda calling
// it, then opens the printer's definition, so the braces after the macro become its body with o
// and p in scope. The declaration must come first because the lambda names the function before its
// body exists. The downcast is unchecked: the name a class is registered under has to match the
// objects handed to it.
#define QVDUMP_CLASS(Class)                                                                            \
    void Print##Class(const Class& o, Printer& p);                                                     \
    const qvdump::Registration s_reg##Class(                                                           \
        #Class, [](const Object& ob, Printer& p) { Print##Class(static_cast<const Class&>(ob), p); }); \
    void Print##Class(const Class& o, Printer& p)

// Label and getter come from one token, so they cannot drift apart: N(Category) becomes
// p.Number("Category", o.GetCategory()). Works only where an object named o and a printer named p
// are in scope.
#define N(Field) p.Number(#Field, o.Get##Field())
#define T(Field) p.Text(#Field, o.Get##Field())
// Flags are read through an Is accessor instead of Get, but go out through Number like other
// numeric fields.
#define F(Field) p.Number(#Field, o.Is##Field())

// Shared by the two list classes below. It unwraps the CQVXDocumentItems holder so that the items
// appear directly under "targets", without a level for the holder.
void Items(Printer& p, const CQVXDocumentItems& items) {
    p.List("targets", items.GetItems());
}

// The root printer for print control files. Members held by value or reference are passed by
// address, because Object takes a pointer.
QVDUMP_CLASS(CQVXDocuments) {
    p.Object("programs", &o.GetProgDocuments());
    p.List("categories", o.GetLists());
}

QVDUMP_CLASS(CQVXProgDocuments) {
    p.Strings("list files", o.GetListFiles());
    p.List("main programs", o.GetMainPrograms());
}

QVDUMP_CLASS(CQVXProgDocumentList) {
    T(MainProgram);
    Items(p, o.GetItems());
}

QVDUMP_CLASS(CQVXDocumentList) {
    N(Category);
    p.Strings("list files", o.GetListFiles());
    Items(p, o.GetItems());
}

QVDUMP_CLASS(CQVXDocumentItem) {
    T(Itemname);
    // The numeric key serves as the label, so an entry stored under 210010 appears as 210010
    // followed by its file names. An item without entries shows its name alone.
    for (const auto& [number, files] : o.GetEntries()) p.Strings(std::to_string(number), files);
}

QVDUMP_CLASS(CQVXOOpOption) {
    p.Object("common", &o.GetCommonInf());
    p.Object("documents", &o.GetDocTableMap());
    p.Object("extraction", &o.GetExtractInf());
    p.Object("output", &o.GetOutputInf());
    p.Object("comments", &o.GetCommentInf());
    p.Object("conversion", &o.GetConvertJPInf());
}

QVDUMP_CLASS(CQVXOOpCommonInf) {
    T(WorkFolder);
    T(UTF32PrintDefExt);
    T(ToolName);
    T(Version);
    N(ProcType);
    T(VkadFolder);
    N(PlatForm);
    N(DBType);
}

QVDUMP_CLASS(CQVXOOpDocTableMap) {
    // The map holds its lists by pointer and each is dereferenced without a test, so a group must
    // not be mapped to null.
    for (const auto& [group, list] : o.GetMap()) p.Numbers(std::to_string(group), *list);
}

QVDUMP_CLASS(CQVXOOpExtractInf) {
    T(DBFileName);
    N(NohinAllOut);
    p.Strings("NohinMainList", o.GetNohinMainList());
    // One buffer serves four getters in turn, each filling it through a reference argument. Every
    // fetch therefore has to stay directly before the Strings call that prints it; moving one
    // would print another getter's strings under the wrong label.
    CQVXStringArray list;
    o.GetMainProgram(list);
    p.Strings("MainProgram", list);
    N(SupportLang);
    // Written out because the getter's spelling differs from the label, and N needs the two to
    // match.
    p.Number("OutputStyle", o.GetOuputStyle());
    N(MainType);
    N(FileType);
    o.GetResource(list);
    p.Strings("Resource", list);
    N(ModCommonKind);
    F(ModCommonOutputAll);
    o.GetModCommonResource(list);
    p.Strings("ModCommonResource", list);
    N(CpyCommonKind);
    o.GetCpyCommonResource(list);
    p.Strings("CpyCommonResource", list);
}

QVDUMP_CLASS(CQVXOOpCommentInf) {
    // The rule getter takes an index, which the macros cannot pass, so the index is spelled into
    // the label to keep both rules apart.
    p.Text("HFCommentRule0", o.GetHFCommentRule(0));
    p.Text("HFCommentRule1", o.GetHFCommentRule(1));
    N(CommentFlag);
    N(LineCommentFlag);
    // The local gives Object an address that stays valid for the whole call.
    CQVXOOpKeywordArray k = o.GetAllCommentKeyword();
    p.Object("keywords", &k);
    T(CommentFolder);
}

QVDUMP_CLASS(CQVXOOpConvertJPInf) {
    N(OutputType);
    N(RecLayOutputType);
    N(SearchType);
    N(ConvTarget);
    F(UseSameRule);
    // The label repeats once for each name, in index order; with no names nothing is printed.
    for (int i = 0; i < o.GetDicNameNum(); ++i) p.Text("DicName", o.GetDicName(i));
    // GetAtRule already yields a pointer, so no address is taken here, unlike the GetAt loops of
    // the keyword and identifier arrays.
    for (int i = 0; i < o.GetRuleSize(); ++i) p.Object("rule[" + std::to_string(i) + "]", o.GetAtRule(i));
}

QVDUMP_CLASS(CQVXOOpConvertJPRule) {
    N(TargetKind);
    N(SeparateFlag);
    N(CommonLen);
    N(SepLen);
    N(SepChar);
    F(KeepSepChar);
}

QVDUMP_CLASS(CQVXOOpKeyword) {
    T(KeywordID);
    T(KeywordName);
    T(KeywordAlias);
    T(KeywordValue);
    N(KeywordFrom);
    N(KeywordStatus);
}

QVDUMP_CLASS(CQVXOOpKeywordArray) {
    // Labels count from zero, so two keywords appear as [0] and [1]. An empty array adds no lines.
    for (int i = 0; i < o.GetSize(); ++i) p.Object("[" + std::to_string(i) + "]", &o.GetAt(i));
}

QVDUMP_CLASS(CQVXOOpIdentifer) {
    T(ProgramName);
    T(IdentName);
    T(SubPrgName);
}

QVDUMP_CLASS(CQVXOOpIdentiferArray) {
    for (int i = 0; i < o.GetSize(); ++i) p.Object("[" + std::to_string(i) + "]", &o.GetAt(i));
}

QVDUMP_CLASS(CQVXOOpOutputInf) {
    p.Object("system structure", &o.GetSystemStructInf());
    p.Object("common", &o.GetCommonInf());
    p.Object("specifications", &o.GetSpcInf());
    p.Object("lists", &o.GetListInf());
    p.Object("cross-references", &o.GetCrossInf());
    p.Object("documents", &o.GetDocInfMap());
}

QVDUMP_CLASS(CQVXOOpOutSystemStructInf) {
    N(DBLinkKind);
    T(DBLink);
    p.Object("system", &o.GetSystem());
}

QVDUMP_CLASS(CQVXOOpOutSystemStruct) {
    N(StructKind);
    T(Name);
    p.Strings("folders", o.GetFolder());
    p.Object("keywords", &o.GetKeywords());
    // Children go back through Printer::Object rather than a direct call of this function, so each
    // is printed as a labelled object of its own. The descent ends at nodes whose child count is
    // zero.
    for (int i = 0; i < o.GetChildCount(); ++i) p.Object("[" + std::to_string(i) + "]", &o.GetChild(i));
}

QVDUMP_CLASS(CQVXOOpOutCommonInf) {
    N(TargetResource);
    N(StorageStyle);
    T(Storage);
    T(ImageFolder);
    p.Object("keywords", &o.GetKeywords());
    p.Object("identifiers", &o.GetIdentifer());
}

QVDUMP_CLASS(CQVXOOpOutSpcInf) {
    N(OutputType);
    N(OutFileNameOp);
    N(OutCopyNameOp);
    N(DataItemStyle);
    T(ImageFontname);
    F(TitleTexture);
}

QVDUMP_CLASS(CQVXOOpOutListInf) {
    N(OutputType);
    N(OutFileNameOp);
    N(OutCopyNameOp);
    F(TitleTexture);
    F(LineTexture);
    F(Border);
}

QVDUMP_CLASS(CQVXOOpOutCrossInf) {
    N(OutputType);
    // The settings exist in two sets selected by an argument that starts at 1, not 0. The suffix
    // keeps them apart: v = 2 prints GetOutFileNameOp(2) as OutFileNameOp2.
    for (int v : {1, 2}) {
        std::string s = std::to_string(v);
        p.Number("OutFileNameOp" + s, o.GetOutFileNameOp(v));
        p.Number("OutCopyNameOp" + s, o.GetOutCopyNameOp(v));
        p.Number("OutLineNumOp" + s, o.GetOutLineNumOp(v));
        p.Strings("Condition" + s, o.GetCondition(v));
    }
    N(OutputStyle);
    N(MaxLine);
    N(MaxColumn);
    F(PrtHeader);
}

QVDUMP_CLASS(CQVXOOpOutDocInfMap) {
    // Several entries may share one document number, and the label then repeats: a list of three
    // under one number gives three objects with that same label. The mapped lists are dereferenced
    // without a test and must not be null.
    for (const auto& [number, list] : o.GetMap())
        for (int i = 0; i < list->GetSize(); ++i) p.Object(std::to_string(number), list->GetAtObject(i));
}

// Prints the part that the document settings classes have in common. Nothing calls it
// automatically for a derived class: each printer below has to do so itself, or title, keywords
// and template would be absent from its output. The parameters must keep the names o and p for the
// macros to work.
void Base(const CQVXOOpOutDocInf& o, Printer& p) {
    p.Object("title", &o.GetTitleKeyword());
    p.Object("keywords", &o.GetKeywords());
    T(Template);
    F(Custom);
    N(TemplateType);
}

// Registered separately for objects that are exactly the base class; the derived classes call Base
// directly instead of this printer.
QVDUMP_CLASS(CQVXOOpOutDocInf) {
    Base(o, p);
}

// Like the other derived printers, this puts the class's own fields ahead of the common ones, so
// the lines that differ between kinds come first.
QVDUMP_CLASS(CQVXOOpOutDocInfSec) {
    N(CallCondition);
    N(SectionMerge);
    Base(o, p);
}

QVDUMP_CLASS(CQVXOOpOutDocInfMod) {
    F(OutputCommon);
    Base(o, p);
}

QVDUMP_CLASS(CQVXOOpOutDocInfPrgList) {
    F(OutputMainProg);
    Base(o, p);
}

QVDUMP_CLASS(CQVXOOpOutDocInfClass) {
    F(OutputKRBASE);
    Base(o, p);
}

QVDUMP_CLASS(CQVXOOpOutDocInfLay) {
    // The overlay folder is a list of strings, hence Strings in place of T.
    p.Strings("OvLayFolder", o.GetOvLayFolder());
    T(OvLayExtension);
    T(MediaFile);
    F(EditedImage);
    Base(o, p);
}

QVDUMP_CLASS(CQVXOOpOutDocInfItemExp) {
    F(OutputFixedLiteral);
    Base(o, p);
}

QVDUMP_CLASS(CQVXOOpOutDocInfFile) {
    F(OutputAllFiles);
    N(OutputIntensive);
    Base(o, p);
}

// The two output fields also occur in CQVXOOpOutDocInfFile, but Base reads only what
// CQVXOOpOutDocInf offers, so each class prints them itself.
QVDUMP_CLASS(CQVXOOpOutDocInfRecLay) {
    N(PageStep);
    N(StepLen);
    F(OmitSameStep);
    F(OmitSameStepOccurs);
    N(DoubleLayoutType);
    F(OutputAllFiles);
    N(OutputIntensive);
    Base(o, p);
}

QVDUMP_CLASS(CQVXOOpOutDocInfCpyList) {
    F(OutputCommonArea);
    Base(o, p);
}

QVDUMP_CLASS(CQVXOOpOutDocInfDataItemCross) {
    N(MergeType);
    N(ExtractItemType);
    Base(o, p);
}

QVDUMP_CLASS(CQVXOOpOutDocInfCopyCross) {
    N(CopyKind);
    Base(o, p);
}

QVDUMP_CLASS(CQVXOOpOutDocInfFileCross) {
    N(MergeType);
    F(OutputAllFiles);
    Base(o, p);
}

QVDUMP_CLASS(CQVXOOpOutDocInfForm) {
    F(OutComProcedure);
    F(OutHvnOrZent);
    F(OutAllControl);
    Base(o, p);
}

}  // namespace
