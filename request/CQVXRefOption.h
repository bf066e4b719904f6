// The engine's read-only view of an output request: every question the
// extractors, document objects and writers ask, and the names of the files
// and folders a run writes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/common/CQVXErrorInf.h"
#include "foundation/common/CQVXStringArray.h"
#include "request/CQVXOOpOption.h"

namespace platform::gdi {
class Font;
}

// A target name seen by the numbered naming rule and how many documents it
// has had.
struct tagQVXDocNameCount {
    // Held whole: cutting long names would make different targets share a count.
    std::string name;
    int32_t count = 1;
};

class CQVXRefOption {
public:
    CQVXRefOption();
    // Owns a deep copy of the other view's request.
    CQVXRefOption(const CQVXRefOption& other);
    CQVXRefOption& operator=(const CQVXRefOption& other);
    virtual ~CQVXRefOption();

    // Attaches the caller's request; the view never deletes it.
    void SetOption(CQVXOOpOption* request);
    // Starts the numbered naming rule afresh.
    void InitModules();
    void SetErrorInf(CQVXErrorInf* error);
    CQVXErrorInf GetErrorInf() const;
    // Replaces the request's target resources (no duplicates, case ignored).
    void SetResource(const CQVXStringArray& resources);

    // Common settings.
    std::string GetWorkFolder() const;
    std::string GetUTF32PrintDefExt() const;
    std::string GetToolName() const;
    std::string GetVersion() const;
    std::string GetVkadFolder() const;
    int GetProcType() const;
    uint8_t GetPlatForm() const;
    uint8_t GetDBType() const;

    // Extraction settings.
    std::string GetDBFileName() const;
    void GetMainProgram(CQVXStringArray& out) const;
    void GetResource(CQVXStringArray& out) const;
    CQVXStringArray GetNohinMainList() const;
    int IsNohinAllOut() const;
    int IsModCommonOutputAll() const;
    uint8_t GetSupportLang() const;
    // 1 sorts the documents into document-group folders.
    uint8_t GetOutputStyle() const;
    uint8_t GetMainType() const;
    uint8_t GetFileType() const;

    // Comment settings.
    bool GetCommentFlag() const;
    bool IsUseLineComment() const;
    std::string GetCommentFolder() const;
    std::string GetCommentRuleFilename(int n) const;
    CQVXOOpKeywordArray GetCommentKeyword(int origin) const;
    CQVXOOpKeywordArray GetAllCommentKeyword() const;
    // Whether comment rule n (0 or 1) is in use: comments on and the rule
    // file present. Worked out once per view and request.
    bool IsUseComment(int n);

    // Japanese-name conversion.
    bool IsConvertJP() const;
    bool IsConvertJPTarget(uint32_t bits) const;
    uint8_t GetConvertJPType() const;
    uint8_t GetRecLayConvertJPType() const;
    int GetDicNameNum() const;
    std::string GetDicName(int n) const;
    int GetDicType(int n) const;
    uint8_t GetDicSearchType() const;
    int IsUseSameRule() const;
    CQVXOOpConvertJPRule* GetConvertJPRule(uint32_t kind) const;

    // Requested documents.
    int GetCategoryCount() const;
    int GetDocumentCount(uint32_t category) const;
    bool GetDocumentKind(uint32_t category, CQVXOOpDocArray& out) const;
    uint32_t GetDocumentKind(uint32_t category, int index) const;
    bool IsRegistCategory(uint32_t category) const;
    bool IsRegistDocument(uint32_t category, uint32_t kind) const;

    // Output common settings.
    std::string GetStorage() const;
    uint8_t GetStorageStyle() const;
    uint8_t GetTargetResource() const;
    void GetSystemCommonKeywords(CQVXOOpKeywordArray& out) const;
    std::string GetSubPrgName(const std::string& program, const std::string& identifier) const;

    // Specification, list and cross-reference output; v 1 selects the first
    // variant, any other value the second.
    uint8_t GetOutputTypeSpc() const;
    uint8_t GetOutFileNameOpSpc() const;
    uint8_t GetOutCopyNameOpSpc() const;
    uint8_t GetDataItemStyleSpc() const;
    int IsTitleTextureSpc() const;
    uint8_t GetOutputTypeLst() const;
    uint8_t GetOutFileNameOpLst() const;
    uint8_t GetOutCopyNameOpLst() const;
    int IsTitleTextureLst() const;
    int IsLineTextureLst() const;
    int IsBorderLst() const;
    uint8_t GetOutputTypeCrs() const;
    uint8_t GetOutputStyleCrs() const;
    int GetMaxLineCrs() const;
    int GetMaxColumnCrs() const;
    int IsPrtHeaderCrs() const;
    uint8_t GetOutFileNameOpCrs(int v) const;
    uint8_t GetOutCopyNameOpCrs(int v) const;
    uint8_t GetOutLineNumOpCrs(int v) const;
    const CQVXStringArray& GetConditionCrs(int v) const;

    // System structure.
    std::string GetDBLink() const;
    uint8_t GetDBLinkKind() const;
    std::string GetSystemName() const;
    int GetSubSystemCount() const;
    const CQVXOOpOutSystemStruct& GetSubSystemStruct(int i) const;
    void GetSystemKeywords(CQVXOOpKeywordArray& out) const;
    void GetSubSystemKeywords(const std::string& subsystem, CQVXOOpKeywordArray& out) const;
    void GetProcessKeywords(const std::string& subsystem, const std::string& process,
                            CQVXOOpKeywordArray& out) const;
    // The subsystem and process to whose folders a source belongs; both are
    // left as they are for an empty path.
    void GetBelongSystem(const std::string& path, std::string& subsystem, std::string& process) const;

    // Common modules and copy libraries, by pattern or by folder.
    bool IsCommonProgram(const std::string& name) const;
    bool IsCommonCopy(const std::string& name) const;
    bool IsModCommonFolder(const std::string& path) const;
    bool IsCpyCommonFolder(const std::string& path) const;

    // Per-document settings. The kinds 410011, 410021 and 410031 use those of
    // 410010, 410020 and 410030.
    int GetOptionCount(uint32_t kind) const;
    // Null when the kind has none or n is not below the count; a negative n
    // raises the invalid-argument exception.
    CQVXOOpOutDocInf* GetOption(uint32_t kind, int n) const;
    std::string GetTitle(uint32_t kind, int n) const;
    std::string GetTemplate(uint32_t kind, int n) const;
    CQVXOOpKeyword GetTitleKeyword(uint32_t kind, int n) const;

    // Kind-specific settings: setting 0 of an accepted kind, else the
    // default. A kind whose settings list is empty raises the
    // invalid-argument exception; a setting of another class than the kind
    // calls for gives the default.
    int IsCollectSameSection(uint32_t kind) const;
    int IsOutputCallCondition(uint32_t kind) const;
    int IsOutputCommonModule(uint32_t kind) const;
    int IsOutputOnlyMainProg(uint32_t kind) const;
    int IsOutputEditedImage(uint32_t kind) const;
    std::string GetMediaFile(uint32_t kind) const;
    std::string GetOvLayExtension(uint32_t kind) const;
    CQVXStringArray GetOvLayFolder(uint32_t kind) const;
    int IsOutputFixedLiteral(uint32_t kind) const;
    int IsOutputAllFiles(uint32_t kind) const;
    bool IsFileIntensive(uint32_t kind) const;
    bool IsOutsideIntensive(uint32_t kind) const;
    bool IsNoIntensive(uint32_t kind) const;
    uint16_t GetRecLayPageStep(uint32_t kind) const;
    uint16_t GetRecLayStepLen(uint32_t kind) const;
    int IsRecLayOmitSameStep(uint32_t kind) const;
    int IsRecLayOmitSameStepOccurs(uint32_t kind) const;
    uint32_t GetRecLayDoubleLayoutType(uint32_t kind) const;
    int IsOutputKRBASE(uint32_t kind) const;
    int IsOutComProcedure(uint32_t kind) const;
    int IsOutAllControl(uint32_t kind) const;
    int IsOutHvnOrZent(uint32_t kind) const;
    int IsOutputCommonArea(uint32_t kind) const;
    uint8_t GetExtractItemType(uint32_t kind) const;
    uint8_t GetCopyKind(uint32_t kind) const;
    uint8_t GetCollectType(uint32_t kind) const;

    // The keyword list of the document in hand.
    bool SaveDocKeyword(uint32_t kind, int n);
    CQVXOOpKeywordArray* GetDocKeyword(uint32_t kind) const;

    // Names (empty for a kind without a name in the current layout). Names
    // from the database and titles never leave their folder: separators and
    // control characters in them become "_", and a main-program folder
    // named "." or ".." gives no name at all. A folder or file name longer
    // than the file system takes (kMaxNameBytes bytes of CP932) is
    // shortened: it keeps its extension, its stem is cut at a character
    // boundary and ends in "~" and the 8 hexadecimal digits of a hash of
    // the name without its extension, so that different long names stay
    // apart, a name is shortened the same way in every run and in every
    // format. A name with no form on disk
    // (bytes that make no CP932 character, or a character the file
    // system's set lacks) has each such byte replaced by "_" and ends the
    // same way, for every writer. The request records each name so
    // changed.
    static constexpr size_t kMaxNameBytes = 255;
    static std::string ShortenName(const std::string& name);
    std::string CreateDocumentName(uint32_t kind, const std::string& title, const std::string& mainProgram,
                                   const std::string& targetName, const std::string& extension,
                                   const std::string& extInfo);
    // The contents page (page 1) or frame page of a document group.
    std::string CreateHtmlFilename(uint32_t kind, const std::string& mainProgram,
                                   const std::string& targetName, const std::string& extension, int page,
                                   const std::string& extInfo);
    std::string CreateLinkID() const;
    // A tree drawn in continued charts, recorded in the request for the
    // caller's log: the program or class it belongs to, its depth and the
    // levels a chart draws.
    void RecordContinuedTree(const std::string& name, int depth, int chartLevels);
    // An input that could not be read, recorded in the request for the
    // caller's log.
    void RecordUnreadInput(const std::string& path, const std::string& reason);
    // A document not written because something else holds its name.
    void RecordUnwrittenDocument(const std::string& path, int osError);
    // Makes the drawing work folder below base once per view.
    bool CreateMetaFileFolder(const std::string& base);
    std::string GetMetaFileFolder() const { return m_strMetaFileFolder; }
    std::string GetImageFolder(uint32_t kind) const;
    std::string GetImageFontname() const;
    int GetImageFontsize() const;
    bool GetImageFont(platform::gdi::Font* font) const;

private:
    void RemoveOption();
    CQVXOOpOutDocInfArray* GetDocInf(uint32_t kind) const;
    template <class T>
    const T* Setting0(uint32_t kind) const;
    std::string NumberedName(const std::string& target);
    // CreateDocumentName before long names are shortened.
    std::string DocumentNameOf(uint32_t kind, const std::string& title, const std::string& mainProgram,
                               const std::string& targetName, const std::string& extension,
                               const std::string& extInfo);
    bool IsCommonFolder(const CQVXStringArray& folders, const std::string& path) const;
    // Whether the file list or record layout setting of kind gathers its output as value says.
    bool IsIntensive(uint32_t kind, uint32_t value) const;

    CQVXOOpOption* m_pOption = nullptr;
    CQVXOOpKeywordArray* m_pDocKeyword = nullptr;
    uint32_t m_dwDocKind = 0;
    bool m_bOwnOption = false;
    std::vector<std::unique_ptr<tagQVXDocNameCount>> m_nameCounts;
    std::string m_strMetaFileFolder;
    // IsUseComment's answers for rules 0 and 1; -1 until worked out.
    int m_nUseComment[2] = {-1, -1};
};
