// The main program's output settings holder.
#include "apps/home/wizards/CQVXOutInfomation.h"

#include "sysstore/CQVXSmfAccess.h"

// Holds the output options in memory and copies them field by field between holders, while the
// open system file and the two category lists stay with the object that owns them. The chosen
// document is not stored separately: it is found by walking the output categories when asked.
// ReleaseSystem ends the use of the system file, and the pointer to the system object is dropped
// with it. The constructor and destructor are defined here, not in the header, because the
// unique_ptr needs the complete CQVXSmfAccess type.
CQVXOutInfomation::CQVXOutInfomation() = default;

CQVXOutInfomation::~CQVXOutInfomation() {
    OutputCategories.clear();
    DocumentCategories.clear();
}

// The copy is written out by hand, so a setting added to the class must be added here too;
// otherwise an assigned holder keeps its old value for that field.
CQVXOutInfomation& CQVXOutInfomation::operator=(const CQVXOutInfomation& other) {
    // Without this check a self-assignment would clear MainPrograms and both condition lists
    // before reading them, and so lose them.
    if (this == &other) return *this;
    AllResources = other.AllResources;
    MainPrograms.clear();
    for (const std::string& name : other.MainPrograms) MainPrograms.Add(name);
    CollectionUnit = other.CollectionUnit;
    ExternalMainProgram = other.ExternalMainProgram;
    Subject = other.Subject;
    OutputCover = other.OutputCover;
    LineNumber = other.LineNumber;
    CopyExtraction = other.CopyExtraction;
    SourcePathForm = other.SourcePathForm;
    DestinationPathForm = other.DestinationPathForm;
    SourceNameType = other.SourceNameType;
    DestinationNameType = other.DestinationNameType;
    RecordNameCollection = other.RecordNameCollection;
    ReferenceItems = other.ReferenceItems;
    SetItems = other.SetItems;
    CopyCobol = other.CopyCobol;
    CopyFileDefinition = other.CopyFileDefinition;
    CopyScreenDefinition = other.CopyScreenDefinition;
    CopyFormDefinition = other.CopyFormDefinition;
    FormationCollection = other.FormationCollection;
    SearchDspPrnRepFile = other.SearchDspPrnRepFile;
    OutputLayout = other.OutputLayout;
    DestinationConditions.clear();
    for (const std::string& c : other.DestinationConditions) DestinationConditions.push_back(c);
    SourceConditions.clear();
    for (const std::string& c : other.SourceConditions) SourceConditions.push_back(c);
    ProgramScope = other.ProgramScope;
    KRBASEClassInheritance = other.KRBASEClassInheritance;
    OutputCommonModule = other.OutputCommonModule;
    OutputCommonArea = other.OutputCommonArea;
    OutputDspPrnRepFile = other.OutputDspPrnRepFile;
    OutputHeader = other.OutputHeader;
    DelimiterLimit = other.DelimiterLimit;
    ItemLimit = other.ItemLimit;
    DrawFrame = other.DrawFrame;
    LineShadow = other.LineShadow;
    OutputFormat = other.OutputFormat;
    CopyNameType = other.CopyNameType;
    FullPathName = other.FullPathName;
    TitleShadow = other.TitleShadow;
    OutputFolder = other.OutputFolder;
    DocumentFamily = other.DocumentFamily;
    OutputPackage = other.OutputPackage;
    DatabaseKind = other.DatabaseKind;
    SubjectSub = other.SubjectSub;
    ItemLimitOn = other.ItemLimitOn;
    DelimiterLimitOn = other.DelimiterLimitOn;
    ResourceComposition = other.ResourceComposition;
    HVNZENTCommonProc = other.HVNZENTCommonProc;
    BodyRuleFile = other.BodyRuleFile;
    HFRuleFile = other.HFRuleFile;
    OutputComment = other.OutputComment;
    OutputJapanese = other.OutputJapanese;
    AppliedItemDictionary = other.AppliedItemDictionary;
    SystemId = other.SystemId;
    SystemFolder = other.SystemFolder;
    CurrentFolder = other.CurrentFolder;
    TypeCategory = other.TypeCategory;
    LanguageMask = other.LanguageMask;
    CommonSourceMask = other.CommonSourceMask;
    DesignOutputMethod = other.DesignOutputMethod;
    DocumentKind = other.DocumentKind;
    CobolFlag = other.CobolFlag;
    OcobolFlag = other.OcobolFlag;
    TargetFlag = other.TargetFlag;
    OfficeType = other.OfficeType;
    LineCommentFlag = other.LineCommentFlag;
    CommentWorkFolder = other.CommentWorkFolder;
    PreparationMap = other.PreparationMap;
    for (int i = 0; i < 3; ++i) PreparationTexts[i] = other.PreparationTexts[i];
    PreparationFlag = other.PreparationFlag;
    PreparationState = other.PreparationState;
    DictionaryState = other.DictionaryState;
    PreparationMode = other.PreparationMode;
    MainProgramChoice = other.MainProgramChoice;
    return *this;
}

void CQVXOutInfomation::ReleaseSystem() {
    if (SmfAccess) {
        // The file is closed while the object still exists; the reset then leaves the pointer
        // empty, so a second call skips this block.
        SmfAccess->CloseSmf();
        SmfAccess.reset();
    }
    // Cleared outside the block, so the pointer is null afterwards even when no file was open.
    SysManage = nullptr;
}

std::string CQVXOutInfomation::GetSelectedOutputDocumentName() const {
    uint32_t number = 0;
    return GetSelectedOutputDocument(number);
}

// Neither loop stops at a hit, so each later document overwrites name and number. With documents 3
// and 7 in the first category and 12 in the second, the result is number 12 and its name. Empty
// categories change nothing. Callers set number beforehand, since it is not written when there is
// no document.
std::string CQVXOutInfomation::GetSelectedOutputDocument(uint32_t& number) const {
    std::string name;
    for (const auto& category : OutputCategories)
        for (const auto& document : category->m_Documents) {
            name = document->m_strName;
            number = document->m_nNumber;
        }
    return name;
}
