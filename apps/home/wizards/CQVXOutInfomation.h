// The main program's current output settings: the documents chosen, their
// format and every option of the output wizards. The output run writes them
// as the run settings; a backup copy undoes a cancelled wizard.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/common/CQVXSetDocumentCat.h"
#include "apps/common/CQVXSetOutPutCat.h"
#include "foundation/common/CQVXStringArray.h"

class CQVXSmfAccess;
class CQVXSysManage;

class CQVXOutInfomation {
public:
    CQVXOutInfomation();
    virtual ~CQVXOutInfomation();
    CQVXOutInfomation(const CQVXOutInfomation&) = delete;
    // Copies every setting; the system file, the system object and the two
    // category lists stay this holder's own.
    CQVXOutInfomation& operator=(const CQVXOutInfomation& other);

    // The name of the last document chosen for output; empty when none.
    std::string GetSelectedOutputDocumentName() const;
    // The same, with its number; number stays as it was when there is none.
    std::string GetSelectedOutputDocument(uint32_t& number) const;
    // Closes and deletes the system file the main window opened, and forgets
    // the system object read from it, which went with the file.
    void ReleaseSystem();

    int AllResources = 0;
    CQVXStringArray MainPrograms;
    int CollectionUnit = 0;
    int ExternalMainProgram = 0;
    uint8_t Subject = 0;
    std::unique_ptr<CQVXSmfAccess> SmfAccess;
    CQVXSysManage* SysManage = nullptr;
    uint8_t OutputCover = 0;
    CQVXSetDocumentCatArray DocumentCategories;
    CQVXSetOutPutCatArray OutputCategories;
    uint8_t LineNumber = 0;
    uint8_t CopyExtraction = 0;
    uint8_t SourcePathForm = 0;
    uint8_t DestinationPathForm = 0;
    uint8_t SourceNameType = 0;
    uint8_t DestinationNameType = 0;
    uint8_t RecordNameCollection = 0;
    uint8_t ReferenceItems = 0;
    uint8_t SetItems = 0;
    uint8_t CopyCobol = 0;
    uint8_t CopyFileDefinition = 0;
    uint8_t CopyScreenDefinition = 0;
    uint8_t CopyFormDefinition = 0;
    uint8_t FormationCollection = 0;
    int SearchDspPrnRepFile = 0;
    uint8_t OutputLayout = 0;
    std::vector<std::string> DestinationConditions;
    std::vector<std::string> SourceConditions;
    int ProgramScope = 0;
    int KRBASEClassInheritance = 0;
    int OutputCommonModule = 0;
    int OutputCommonArea = 0;
    int OutputDspPrnRepFile = 0;
    int OutputHeader = 0;
    int DelimiterLimit = 0;
    int ItemLimit = 0;
    int DrawFrame = 0;
    int LineShadow = 0;
    uint8_t OutputFormat = 0;
    int CopyNameType = 0;
    int FullPathName = 0;
    int TitleShadow = 0;
    std::string OutputFolder;
    uint8_t DocumentFamily = 0;
    uint8_t OutputPackage = 0;
    uint8_t DatabaseKind = 0;
    uint8_t SubjectSub = 0;
    int ItemLimitOn = 0;
    int DelimiterLimitOn = 0;
    uint8_t ResourceComposition = 0;
    int HVNZENTCommonProc = 0;
    std::string BodyRuleFile;
    std::string HFRuleFile;
    int OutputComment = 0;
    uint8_t OutputJapanese = 0;
    std::string AppliedItemDictionary;

    // Used by the main window only: the active system's id, the folder of
    // its management file and its current folder.
    std::string SystemId;
    std::string SystemFolder;
    std::string CurrentFolder;
    // The filter of the offered documents besides DocumentFamily,
    // OutputPackage, Subject and SubjectSub: the type-category code, the
    // language mask (1 COBOL, 2 object-oriented COBOL, 4 GUI COBOL) and the
    // common-resource mask (1 common modules, 2 common areas).
    uint8_t TypeCategory = 0;
    uint8_t LanguageMask = 0;
    uint8_t CommonSourceMask = 0;
    // 1 design documents in delivery format, 2 otherwise.
    uint8_t DesignOutputMethod = 0;
    // 2 design documents, 1 lists and investigation documents.
    uint8_t DocumentKind = 0;
    // The system's language options and Office format as last gathered.
    uint8_t CobolFlag = 0;
    uint8_t OcobolFlag = 0;
    uint8_t TargetFlag = 0;
    uint8_t OfficeType = 0;
    int LineCommentFlag = 0;
    // Where the comment extraction writes its files; empty without comments.
    std::string CommentWorkFolder;
    // Working values of the run's preparation that every gathering resets.
    std::map<std::string, std::string> PreparationMap;
    std::string PreparationTexts[3];
    uint8_t PreparationFlag = 0;
    uint8_t PreparationState = 0;
    uint8_t DictionaryState = 0;
    int PreparationMode = 0;
    int MainProgramChoice = 0;
};
