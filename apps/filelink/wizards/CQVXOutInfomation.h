// The output-information record: the working state of one document order
// (system, database, chosen documents and every wizard option), shared by
// the wizard pages, their option dialogs, the unattended runs and the
// request assembly. It lives as long as the application object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "apps/common/CQVXSetDocumentCat.h"
#include "apps/common/CQVXSetOutPutCat.h"
#include "foundation/common/CQVXStringArray.h"
#include "platform/fs/current_folder.h"
#include "sysstore/CQVXIdentiferOutOp.h"
#include "sysstore/CQVXSmfObject.h"

class CQVXSmfAccess;
class CQVXSysManage;

class CQVXOutInfomation {
public:
    // Every list starts empty and every plain member at 0; both category
    // lists exist from here on.
    CQVXOutInfomation();
    // Deletes the category records of both lists; m_pSmfAccess belongs to
    // the wizard sheets, which close it.
    virtual ~CQVXOutInfomation();
    CQVXOutInfomation(const CQVXOutInfomation&) = delete;
    CQVXOutInfomation& operator=(const CQVXOutInfomation&) = delete;

    // The system's current folder, entered by ChangeToCurrentFolder; the
    // folder before comes back when the record ends.
    platform::fs::CurrentFolderScope m_CurrentFolder;
    QVXObMap<CQVXIdentiferOutOp> m_IdentiferMap;
    int m_bDeliveryAllAssets = 0;
    CQVXStringArray m_MainProgramsChosen;
    CQVXStringArray m_MainProgramsExtra;
    int m_nFileListAggregate = 0;
    int m_bExternalMainProgram = 0;
    std::vector<std::string>* m_pMainProgramList = nullptr;  // not owned
    uint8_t m_nOutputForm = 0;
    std::string m_strOutputPath;
    std::string m_strSystemId;
    uint8_t m_nDbCreateType = 0;
    uint8_t m_nMainType = 0;
    CQVXSmfAccess* m_pSmfAccess = nullptr;  // the wizard sheets close and delete it
    CQVXSysManage* m_pSysManage = nullptr;  // not owned
    uint8_t m_bCover = 0;
    uint8_t m_bDevMgrSources = 0;
    std::unique_ptr<CQVXSetDocumentCatArray> m_CategoryList;
    std::unique_ptr<CQVXSetOutPutCatArray> m_OutputCatList;
    uint8_t m_nCrossLineNumber = 0;
    uint8_t m_nCrossCopyExpand = 0;
    uint8_t m_nTargetFileNameOut = 0;
    uint8_t m_nCounterFileNameOut = 0;
    uint8_t m_nTargetCopyNameOut = 0;
    uint8_t m_nCounterCopyNameOut = 0;
    uint8_t m_nCopyKindWork = 0;
    uint8_t m_nExtractItemWork = 0;
    uint8_t m_nDataItemAggregate = 0;
    uint8_t m_nDataItemRefer = 0;
    uint8_t m_nDataItemSet = 0;
    uint8_t m_nCopyKindCobol = 0;
    uint8_t m_nCopyKindFile = 0;
    uint8_t m_nCopyKindScreen = 0;
    uint8_t m_nCopyKindForm = 0;
    uint8_t m_nFileAggregate = 0;
    int m_bFileDisplayFiles = 0;
    uint8_t m_nCrossLayout = 1;  // one line per result unless chosen otherwise
    std::vector<std::string> m_CounterConditions;
    std::vector<std::string> m_TargetConditions;
    int m_bMainProgramOnly = 0;
    int m_bOutputKRBASE = 0;
    int m_bCommonModule = 0;
    int m_bCommonArea = 0;
    int m_bFileListDisplayFiles = 0;
    int m_bCsvHeader = 0;
    int m_nCsvMaxColumns = 0;
    int m_nCsvMaxLines = 0;
    int m_bRuledLine = 0;
    int m_bLineShading = 0;
    uint8_t m_nOutputType = 0;
    int m_nCopyNameOut = 0;
    int m_nFileNameOut = 0;
    int m_bTitleShading = 0;
    std::string m_strStorageFolder;
    uint8_t m_nStorageStyle = 0;
    uint8_t m_nTargetResource = 0;
    std::string m_strDatabase;
    uint8_t m_nProcType = 0;
    uint8_t m_bOcobolFlag = 0;
    uint8_t m_bCobolFlag = 0;
    uint8_t m_nDocFamily = 0;
    uint8_t m_nOutputMethod = 0;
    uint8_t m_nDbCreate = 0;
    uint8_t m_nAssetKind = 0;
    uint8_t m_nLanguage = 0;
    uint8_t m_nCommonSource = 0;
    uint8_t m_nBuiltOutputForm = 0;
    uint8_t m_nBuiltAssetKind = 0;
    std::string m_strCrossDocument;
    std::vector<std::string> m_SelectedSources;
    int m_bCsvLineLimit = 0;
    int m_bCsvColumnLimit = 0;
    std::string m_strAutoDatabase;
    std::string m_strSystemFolder;
    uint8_t m_nDbDefState = 0;
    int m_bFormCommonProc = 0;
    int m_nRunKind = 0;
    std::string m_strBatchComModule;
    std::string m_strBatchComModuleFolder;
    std::string m_strBatchComModuleWildCard;
    std::string m_strBatchComModuleTarget;
    std::string m_strBatchComArea;
    std::string m_strBatchComAreaFolder;
    std::string m_strBatchComAreaWildCard;
    std::string m_strCommentRuleFile;
    std::string m_strHFRuleFile;
    int m_bCommentOutput = 0;
    int m_nLineCommentFlag = 0;
    std::string m_strCommentFolder;
    uint8_t m_nJapaneseName = 0;
    std::string m_strDicFile;
    uint8_t m_nDicType = 0;
    uint8_t m_nOfficeType = 0;
};
