// qvdump printers of the system management file's classes, every field
// under its own name.
#include "sysstore/CQVXSysManage.h"
#include "tools/qvdump/DumpPrinter.h"

namespace {

using platform::archive::Object;
using qvdump::Printer;

// The store's getters are not all const; printing changes nothing but the
// objects' last-operation codes.
template <class T>
T& As(const Object& object) {
    // The downcast is done while still const and constness dropped afterwards, as const_cast
    // cannot change the class. The cast is unchecked, so T must be the object's real class or a
    // base of it. A getter that writes to the object has defined behaviour only if that object was
    // not itself created const.
    return const_cast<T&>(static_cast<const T&>(object));
}

// Supplies the schema shown after the class name. It is taken from each object, not from the file,
// so one dump can show CQVXDatabase with 5030 and CQVXDbSource with 4020. Any class registered
// with it must derive from CQVXSmfObject, because the cast is not checked.
int SmfSchema(const Object& object) {
    return static_cast<const CQVXSmfObject&>(object).GetReadSchema();
}

// Here the printers take a non-const reference, obtained through As, so they can call getters that
// are not const. SmfSchema goes along as the third Registration argument, which limits this macro
// to classes derived from CQVXSmfObject.
#define QVDUMP_SMF(Class)                                                                         \
    void Print##Class(Class& o, Printer& p);                                                      \
    const qvdump::Registration s_reg##Class(                                                      \
        #Class, [](const Object& ob, Printer& p) { Print##Class(As<Class>(ob), p); }, SmfSchema); \
    void Print##Class(Class& o, Printer& p)

#define N(Field) p.Number(#Field, o.Get##Field())
#define T(Field) p.Text(#Field, o.Get##Field())

// Registered with an empty body, so such an object contributes no field lines; the void casts only
// keep the unused parameters from raising warnings.
QVDUMP_SMF(CQVXSmfObject) {
    (void)o, (void)p;
}

QVDUMP_SMF(CQVXSysManage) {
    N(SmfType);
    T(VersionLevel);
    T(SystemId);
    T(PassWord);
    // The label leaves out the Name at the end of the getter, so T cannot generate this line.
    p.Text("SelectDb", o.GetSelectDbName());
    // GetAllDb returns a pointer and List wants the collection itself. The dereference is not
    // tested, so the getter must not give null; the same holds for the other starred calls in
    // these printers.
    p.List("databases", *o.GetAllDb());
    p.Object("data map", o.GetDataMap());
    p.Object("system structure", o.GetSysStruct());
    p.Object("system options", o.GetSysOption());
    p.Object("output options", o.GetOutOption());
    N(PlatForm);
    N(ApplyDicType);
}

QVDUMP_SMF(CQVXDatabase) {
    p.Strings("Start", *o.GetStart());
    N(StartType);
    T(Database);
    N(Create);
    N(CreateType);
    N(Update);
    T(Comment);
    N(SubFolder);
    N(DelSaiType);
    N(FixType);
    N(SysStructType);
    T(RuleFilename);
    N(CommentExtractFlag);
    N(CommentExtractDate);
    T(SAIFilename);
    T(DicFilename);
    N(DicType);
    T(CommentFolder);
    p.List("sources", *o.GetAllDbSource());
    p.List("display sources", *o.GetAllDisplay());
}

QVDUMP_SMF(CQVXDbSource) {
    N(Level);
    N(Add);
    T(Source);
    N(SourceType);
    N(Update);
    N(Section);
    N(Quotation);
    T(Record);
    T(Replace);
    // Lower sources are nested under their parent as a list, and the descent stops at a source
    // whose list is empty.
    p.List("children", *o.GetAllLow());
}

QVDUMP_SMF(CQVXDataMap) {
    // Keyed collections go through Map, while the type links, which are a plain sequence, go
    // through List.
    p.Map("categories", *o.GetAllDocCategory());
    p.Map("documents", *o.GetAllDocument());
    p.Map("keywords", *o.GetAllDocKeyword());
    p.Map("templates", *o.GetAllTemplate());
    p.List("type links", *o.GetAllDocTypeLink());
}

QVDUMP_SMF(CQVXDocCategory) {
    N(CategoryNo);
    T(Category);
    N(Form);
    N(Create);
    N(CreateType);
    N(Language);
    N(Common);
}

QVDUMP_SMF(CQVXDocument) {
    // A document can carry more than one number, so this is a list and not an N field.
    p.Numbers("DocNo", *o.GetDocNo());
    T(Doc);
    N(Form);
    N(Create);
    N(CreateType);
    N(Language);
    N(Common);
    T(NewDoc);
    N(User);
    T(Template);
    N(TemplateFlag);
    p.Object("output options", o.GetEachOutOp());
}

QVDUMP_SMF(CQVXDocKeyword) {
    N(KeywordNo);
    T(KeywordId);
    T(Keyword);
    T(Alias);
    N(GetType);
    N(User);
}

QVDUMP_SMF(CQVXTemplate) {
    N(TemplateNo);
    T(TemplateFile);
    T(TemplateName);
    N(TemplateType);
    T(UseDoc);
    N(Default);
    N(OutType);
}

QVDUMP_SMF(CQVXDataLink) {
    N(Level);
    T(Key);
    T(OldKey);
    N(KeyNo);
    N(Param);
    N(User);
    p.List("children", *o.GetAllLow());
}

QVDUMP_SMF(CQVXOutputOption) {
    p.Object("common", o.GetOutOpCommon());
    p.Object("design", o.GetOutOpDesign());
    p.Object("list", o.GetOutOpList());
    p.Object("research", o.GetOutOpResearch());
}

QVDUMP_SMF(CQVXOutOpCommon) {
    p.Object("language", o.GetOutOpLanguage());
    p.Map("identifiers", *o.GetAllIdentifer());
    p.Object("office type", o.GetOutOpOfficeType());
}

QVDUMP_SMF(CQVXOutOpLanguage) {
    N(CobolFlag);
    N(OcobolFlag);
    N(TargetFlag);
}

QVDUMP_SMF(CQVXOutOpOfficeType) {
    N(OfficeType);
}

QVDUMP_SMF(CQVXIdentiferOutOp) {
    // Reads the key name through GetStoredKeyName but keeps the short label KeyName, which rules
    // out the T macro.
    p.Text("KeyName", o.GetStoredKeyName());
    T(ProgramName);
    T(IdentName);
    T(SubPrgName);
}

QVDUMP_SMF(CQVXOutOpDesign) {
    p.Object("design common", o.GetOutOpDesignCommon());
}

QVDUMP_SMF(CQVXOutOpList) {
    p.Object("list common", o.GetOutOpListCommon());
}

// Works on the base class shared by the design and list settings, so one body serves both. It is
// not registered itself and is reached only through the two printers below.
void PrintTitleCommon(CQVXOutOpTitleCommon& o, Printer& p) {
    N(TitleFlag);
    N(DecorateFlag);
    T(DocFont);
    p.Object("name", o.GetOutOpName());
}

// Adds nothing to the shared fields, yet needs its own registration because each one covers a
// single class name.
QVDUMP_SMF(CQVXOutOpDesignCommon) {
    PrintTitleCommon(o, p);
}

QVDUMP_SMF(CQVXOutOpListCommon) {
    PrintTitleCommon(o, p);
}

QVDUMP_SMF(CQVXOutOpName) {
    N(FullPathFlag);
    N(CopyNameFlag);
}

QVDUMP_SMF(CQVXOutOpResearch) {
    (void)o, (void)p;
}

QVDUMP_SMF(CQVXEachOutOp) {
    T(Folder);
    T(Ext);
    T(File);
    N(OutputFlag);
    N(Output);
    N(TogetherFlag);
    N(OccursFlag);
    N(Numstep);
    N(Numbyte);
    N(FileListIntensive);
}

QVDUMP_SMF(CQVXSysOption) {
    p.Object("environment", o.GetSysOpEnvironment());
    p.Object("source extensions", o.GetSysOpSourceExt());
    p.Object("main programs", o.GetSysOpMainProgram());
    p.Object("common sources", o.GetSysOpCommonSource());
    p.Object("comment options", o.GetSysOpCommentOpt());
    p.Object("item-dictionary options", o.GetSysOpItemDicOpt());
}

// Registered by hand because the object itself is passed on as the string map and can stay const,
// so As is not needed. No schema function is given, so Registration's default applies instead of
// SmfSchema. The source extensions below follow the same pattern.
const qvdump::Registration s_regEnvironment("CQVXSysOpEnvironment", [](const Object& ob, Printer& p) {
    p.StringMap("entries", static_cast<const CQVXSysOpEnvironment&>(ob));
});
const qvdump::Registration s_regSourceExt("CQVXSysOpSourceExt", [](const Object& ob, Printer& p) {
    p.StringMap("entries", static_cast<const CQVXSysOpSourceExt&>(ob));
});

QVDUMP_SMF(CQVXSysOpMainProgram) {
    p.Strings("MainSource", *o.GetMainSource());
}

QVDUMP_SMF(CQVXSysOpCommonSource) {
    N(ComType);
    p.Object("module set", o.GetComModuleSource());
    p.Object("area set", o.GetComAreaSource());
}

QVDUMP_SMF(CQVXSysOpComSourceSet) {
    N(SetFlag);
    N(HowtoFlag);
    T(Folder);
    T(WildCard);
    N(ExtractFlag);
}

QVDUMP_SMF(CQVXSysOpCommentOpt) {
    T(HFRuleFile);
    T(BodyRuleFile);
    N(TabSize);
    N(LineCommentFlag);
}

QVDUMP_SMF(CQVXSysOpItemDicOpt) {
    N(Errflg);
    T(ErrFile);
    N(ItemConv);
    N(ComType);
    N(SameRule);
    // Passed on as the getter returns it, without the dereference that the other List calls here
    // need.
    p.List("conversion rules", o.GetAllOpConvertRule());
}

QVDUMP_SMF(CQVXOpConvertRule) {
    N(ObjType);
    N(ConvMethodflg);
    N(ComCharnum);
    N(ConvCharnum);
    T(DelimChar);
    N(DelimCharFlag);
}

QVDUMP_SMF(CQVXSysStruct) {
    N(Level);
    T(Id);
    T(Name);
    T(Outline);
    T(LinkDb);
    T(LinkDbSource);
    T(DicFilename);
    N(DicType);
    p.List("user information", *o.GetAllSysUserInfo());
    // Substructures nest in the same way as the lower sources of a CQVXDbSource; a structure
    // without any ends the branch.
    p.List("children", *o.GetAllLow());
}

QVDUMP_SMF(CQVXSysUserInfo) {
    T(DocKeyword);
    T(Value);
    N(User);
}

}  // namespace
