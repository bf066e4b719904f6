// The extraction controller of a job: opens the analysis database, prepares
// comments and Japanese-name conversion, runs the requested document
// categories in a fixed order and stores every finished document object.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>

#include "docdata/progspec/QVXProgList.h"
#include "engine/control/CQVXOutCtrl.h"
#include "foundation/common/CQVXStringArray.h"
#include "platform/except/walk_path.h"

class CQVXExtractFormCtrl;
class CQVXCobolAPI;
class CQVXClassData;
class CQVXMethodData;
class CQVXMethodInterDef;
class CQVXCommentAnalyzer;
class CQVXDataAreaDef;
class CQVXDataItem;
class CQVXFileAreaDef;
class CQVXFileData;
class CQVXFlexComment;
class CQVXModuleData;
class CQVXModuleDef;
class CQVXModuleDefFileInfoArray;
class CQVXOOpKeywordArray;
class CQVXSectionData;
class CQVXSectionStr;
class CQVXSpcDocData;
class CQVXSubEntryParam;
class QVXHeldLists;
struct tagQCRERRORINFO;
struct tagKTADATAITEMINFO;
struct tagKTAFILEKEYINFO;
struct tagKTALITERALINFO;
struct tagKTAMETHODINFO;
struct tagKTAOBJECTINFO;
struct tagKTAPROCNAMEINFO;
struct tagKTAPROCREFINFO;
struct tagKTASEARCHINFO;
class CQVXCommentRule;
class CQVXDicAPI;
class CQVXOOpConvertJPRule;
class CQVXOriginalDic;
class CQVXCrossDocClassMethodToCopy;
class CQVXCrossDocClassToClass;
class CQVXCrossDocClassToProg;
class CQVXCrossDocCopyToClassMethod;
class CQVXCrossDocCopyToProg;
class CQVXCrossDocDataToClassMethod;
class CQVXCrossDocDataToProg;
class CQVXCrossDocFileToClass;
class CQVXCrossDocFileToProg;
class CQVXCrossDocProgToCopy;
class CQVXCrossDocSubProgToClassMethod;
class CQVXCrossDocSubProgToProg;
class CQVXCrossDocSubSchemaToProg;
class CQVXDocData;
class CQVXListDocClass;
class CQVXListDocCopy;
class CQVXListDocFile;
class CQVXListDocMod;
class CQVXListDocProg;
class CQVXListDocSubSchema;
class CQVXSpcDocClassDef;
class CQVXSpcDocDataAreaDef;
class CQVXSpcDocDataRecordLayout;
class CQVXSpcDocFileAreaDef;
class CQVXSpcDocFileRecordLayout;
class CQVXSpcDocInterfaceDef;
class CQVXSpcDocMethodInterfaceDef;
class CQVXSpcDocModDef;
class CQVXSpcDocModStr;
class CQVXSpcDocSecStr;
struct tagKTACALLNAMEINFO;
struct tagKTACLASSINFO;
struct tagKTACOPYINFO;
struct tagKTAFILEINFO;
struct tagKTAMODULENAMEINFO;
struct tagKTAPROGRAMINFO;
struct tagKTASRCDATAINFO;
struct tagQVXJpnConvRule;

// Zeroes the search block and names the four units in it.
void MakeSearchInfo(tagKTASEARCHINFO* block, tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program,
                    tagKTACLASSINFO* cls, tagKTAMETHODINFO* method);
// The search block of an element that comes from a source block.
void MakeSourceSearchInfo(tagKTASEARCHINFO* block, tagKTASRCDATAINFO* source, tagKTAMODULENAMEINFO* module);
// What IsPerformRepeated compares a reference with: the names of the labels
// before it in its PERFORM list and of the THRU ranges that start there,
// taken in as the list is walked forwards, so that each reference is looked
// at once however long the list.
class QVXPerformRepeats {
public:
    explicit QVXPerformRepeats(tagKTAPROCREFINFO* first) : m_next(first) {}
    // Takes in the references up to current, which must not lie before the
    // last one given; then whether current's label came before, and whether
    // a range of the same start took in a label of the end's names.
    bool LabelBefore(tagKTAPROCREFINFO* current);
    bool RangeBefore(tagKTAPROCREFINFO* current, tagKTAPROCREFINFO* end);

private:
    void TakeUpTo(tagKTAPROCREFINFO* current);
    tagKTAPROCREFINFO* m_next;  // the first reference not taken in
    std::unordered_set<std::string> m_labels, m_ranges;
};

// Whether the PERFORM reference (or the THRU range it starts) repeats an
// earlier one of the list; when so, current is moved past what is skipped.
// Without seen, the list is searched from first.
int IsPerformRepeated(tagKTAPROCREFINFO* first, tagKTAPROCREFINFO*& current, int& thru,
                      QVXPerformRepeats* seen = nullptr);

class CQVXExtractCtrl : public CQVXOutCtrl {
public:
    CQVXExtractCtrl();
    ~CQVXExtractCtrl() override;

    int DoIt(CQVXRefOption* refOption, CQVXObjectFileCtrl* store, int* count1, int* count2) override;

    // Document fillers (the documents are created by the factories).
    virtual int ExtractModStr(CQVXCobolAPI* api, CQVXSpcDocModStr* doc, tagKTAMODULENAMEINFO* module,
                              tagKTAPROGRAMINFO* program);
    virtual int ExtractModDef(CQVXCobolAPI* api, CQVXSpcDocModDef* doc, tagKTAMODULENAMEINFO* module,
                              tagKTAPROGRAMINFO* program);
    virtual int ExtractSecStr(CQVXCobolAPI* api, CQVXSpcDocSecStr* doc, tagKTAMODULENAMEINFO* module,
                              tagKTAPROGRAMINFO* program);
    virtual int ExtractInterfaceDef(CQVXCobolAPI* api, CQVXSpcDocInterfaceDef* doc,
                                    tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program);
    // Either document may be null; the file use, the file and its module.
    virtual int ExtractFileAreaDef(CQVXCobolAPI* api, CQVXSpcDocFileAreaDef* areaDoc,
                                   CQVXSpcDocFileRecordLayout* layoutDoc, tagKTASRCDATAINFO* use,
                                   tagKTAFILEINFO* file, tagKTAMODULENAMEINFO* module);
    virtual int ExtractClassDef(CQVXCobolAPI* api, CQVXSpcDocClassDef* doc, tagKTAMODULENAMEINFO* module,
                                tagKTACLASSINFO* cls);
    virtual int ExtractMethodInterfaceDef(CQVXCobolAPI* api, CQVXSpcDocMethodInterfaceDef* doc,
                                          tagKTAMODULENAMEINFO* module, tagKTACLASSINFO* cls);
    // Either document may be null; the copy use, the copy and its module.
    virtual int ExtractDataAreaDef(CQVXCobolAPI* api, CQVXSpcDocDataAreaDef* areaDoc,
                                   CQVXSpcDocDataRecordLayout* layoutDoc, tagKTASRCDATAINFO* use,
                                   tagKTACOPYINFO* copy, tagKTAMODULENAMEINFO* module);

    // Cross-reference fillers: binding, document, the two condition lists.
    virtual int ExtractCrossDataToProg(CQVXCobolAPI* api, CQVXCrossDocDataToProg* doc,
                                       const CQVXStringArray& cond1, const CQVXStringArray& cond2);
    virtual int ExtractCrossDataToClassMethod(CQVXCobolAPI* api, CQVXCrossDocDataToClassMethod* doc,
                                              const CQVXStringArray& cond1, const CQVXStringArray& cond2);
    virtual int ExtractCrossCopyToProg(CQVXCobolAPI* api, CQVXCrossDocCopyToProg* doc,
                                       const CQVXStringArray& cond1, const CQVXStringArray& cond2);
    virtual int ExtractCrossCopyToClassMethod(CQVXCobolAPI* api, CQVXCrossDocCopyToClassMethod* doc,
                                              const CQVXStringArray& cond1, const CQVXStringArray& cond2);
    virtual int ExtractCrossFileToProg(CQVXCobolAPI* api, CQVXCrossDocFileToProg* doc,
                                       const CQVXStringArray& cond1, const CQVXStringArray& cond2);
    virtual int ExtractCrossFileToClass(CQVXCobolAPI* api, CQVXCrossDocFileToClass* doc,
                                        const CQVXStringArray& cond1, const CQVXStringArray& cond2);
    virtual int ExtractCrossSubProgToProg(CQVXCobolAPI* api, CQVXCrossDocSubProgToProg* doc,
                                          const CQVXStringArray& cond1, const CQVXStringArray& cond2);
    virtual int ExtractCrossSubProgToClassMethod(CQVXCobolAPI* api, CQVXCrossDocSubProgToClassMethod* doc,
                                                 const CQVXStringArray& cond1, const CQVXStringArray& cond2);
    virtual int ExtractCrossSubSchemaToProg(CQVXCobolAPI* api, CQVXCrossDocSubSchemaToProg* doc,
                                            const CQVXStringArray& cond1, const CQVXStringArray& cond2);
    virtual int ExtractCrossClassToProg(CQVXCobolAPI* api, CQVXCrossDocClassToProg* doc,
                                        const CQVXStringArray& cond1, const CQVXStringArray& cond2);
    virtual int ExtractCrossClassToClass(CQVXCobolAPI* api, CQVXCrossDocClassToClass* doc,
                                         const CQVXStringArray& cond1, const CQVXStringArray& cond2);
    virtual int ExtractCrossProgToCopy(CQVXCobolAPI* api, CQVXCrossDocProgToCopy* doc,
                                       const CQVXStringArray& cond1, const CQVXStringArray& cond2);
    virtual int ExtractCrossClassMethodToCopy(CQVXCobolAPI* api, CQVXCrossDocClassMethodToCopy* doc,
                                              const CQVXStringArray& cond1, const CQVXStringArray& cond2);

    // The place of an element in a copy library: the path and base name of
    // the innermost copy, the line of the outermost COPY statement.
    int GetCopyPlace(CQVXCobolAPI* api, tagKTASEARCHINFO* search, void* element, uint8_t kind,
                     std::string& copyPath, std::string& copyBase, uint32_t& line);
    int AddProgToCopyRows(CQVXCobolAPI* api, CQVXCrossDocProgToCopy* doc, const CQVXStringArray& cond2,
                          tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program);
    int AddNestedProgToCopyRows(CQVXCobolAPI* api, CQVXCrossDocProgToCopy* doc, const CQVXStringArray& cond1,
                                const CQVXStringArray& cond2, tagKTAMODULENAMEINFO* module,
                                tagKTAPROGRAMINFO* program);
    // unitKind 3 a class, 4 an object definition, 5 a method.
    int AddClassMethodToCopyRows(CQVXCobolAPI* api, CQVXCrossDocClassMethodToCopy* doc,
                                 const CQVXStringArray& cond2, uint8_t unitKind, tagKTAMODULENAMEINFO* module,
                                 void* unit, tagKTACLASSINFO* cls);

    // Category operations.
    virtual int ExtractCover();
    virtual int ExtractProgramDocuments();
    virtual int ExtractFileDocuments(int languageCode);
    virtual int ExtractClassDocuments();
    virtual int ExtractCalledCommonModules(int languageCode);
    virtual int ExtractAllCommonModules();
    virtual int ExtractCommonAreaDocuments();
    virtual int ExtractProgramCrossReferences();
    virtual int ExtractClassCrossReferences();
    virtual int ExtractCopyCrossReferences();
    virtual int CollectScreenDefinitions(int languageCode, CQVXStringArray& resources);
    virtual int CollectFormDefinitions(int languageCode, CQVXStringArray& resources);
    // databaseWanted starts at 1; the operation clears it when the job needs
    // no analysis database.
    virtual int ExtractHvnDocuments(int& databaseWanted);
    virtual int ExtractWithoutDatabase(CQVXRefOption* refOption, CQVXObjectFileCtrl* store);
    virtual int ReadDbpResources(CQVXStringArray& resources);

    // Tests.
    virtual int IsTargetResource(const std::string& name);
    virtual int IsCommonModuleUnit(tagKTACALLNAMEINFO* call, tagKTAPROGRAMINFO* program);
    virtual int IsCommonCopyLibrary(tagKTACOPYINFO* copy);
    virtual uint8_t GetCopyKind(uint32_t documentNum);
    virtual int IsModCommonFolder(const std::string& path);
    virtual int IsCpyCommonFolder(const std::string& path);
    virtual int IsCommonProgram(const std::string& name);
    virtual int IsCommonCopy(const std::string& name);

    // Program walks.
    virtual int ExtractMainProgram(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program);
    virtual int ExtractCalledPrograms(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program);
    virtual int ExtractProgram(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program);
    virtual int ExtractNestedPrograms(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program);
    virtual int StoreModuleList();
    virtual int CreateProgramSpecDocuments(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program,
                                           int category);
    virtual int ExtractCopyAreas(int languageCode);
    virtual int ExtractKind4Copies(int languageCode);
    virtual int ExtractSubSchemas(int languageCode);
    virtual int AddCopyArea(tagKTASRCDATAINFO* source, tagKTAMODULENAMEINFO* module, tagKTACOPYINFO* copy);

    // List rows.
    virtual int AddProgramListRow(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program);
    virtual int AddModuleListRow(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program,
                                 tagKTAPROGRAMINFO* caller);
    virtual int AddClassListRow(tagKTAMODULENAMEINFO* module, tagKTACLASSINFO* cls);
    virtual int AddSuperClassListEntry(tagKTACLASSINFO* superClass);
    virtual int AddFileListRow(tagKTASRCDATAINFO* source, tagKTAFILEINFO* file, tagKTAMODULENAMEINFO* owner);
    virtual int AddCopyListRow(tagKTAMODULENAMEINFO* module, tagKTACOPYINFO* copy);
    virtual int AddCommonAreaListRow(tagKTAMODULENAMEINFO* module, tagKTACOPYINFO* copy);
    virtual int AddSubSchemaListRow(tagKTASRCDATAINFO* source, tagKTACOPYINFO* copy,
                                    tagKTAMODULENAMEINFO* module);

    // Factories, errors, dispatch and storing.
    virtual int CreateSpecDocuments(uint32_t category, uint32_t documentNum, void* e1, void* e2, void* e3);
    virtual int CreateCrossDocuments(uint32_t category, uint32_t documentNum);
    // process 0 takes the analysis library's last error; 'i' and 'j' the
    // comment records; 'k' the code and detail given; any other letter
    // records ('h', 0x70000, detail). Only the first error of a run counts.
    virtual void SetError(uint8_t process, int code, int detail, uint16_t oleCode);
    virtual void SetCurrentDocument(uint32_t documentNum, uint8_t phase);
    virtual int AddListRow(uint32_t documentNum, void* e1, void* e2, void* e3);
    // The caller keeps and deletes the object.
    virtual int AddObject(uint32_t documentNum, CQVXDocData* object);

    // Comments of elements (their sources come with the comment rules).
    virtual int ReadCaiComments(CQVXCobolAPI* api, void* search, void* element, uint8_t elementKind,
                                int commentKind, void* state, void* rule, std::string& text);
    // Element kind 1 to 11; selector 1 the element comment grammar, any
    // other the keyword grammar. The rule stays the extractor's; a rule
    // whose grammar failed to load is handed out all the same.
    virtual CQVXCommentRule* LoadCommentRules(int elementKind, int selector);
    static constexpr int kCommentKinds = 11;

    // Japanese-name conversion: 0 only when the item-dictionary library
    // reports a failure; an unknown name gives an empty out and 1.
    virtual int ConvertJapaneseName(uint32_t kind, const char* name, std::string& out);
    tagQVXJpnConvRule* GetConvertRule(uint32_t kind);
    // The dictionary item type of a conversion target kind, 0 for none.
    static int GetItemType(uint32_t kind);
    static constexpr int kConvertRuleCount = 7;

    // Program documents: the module structure tree.
    int AddModStrCalls(CQVXCobolAPI* api, CQVXSpcDocModStr* doc, tagKTAMODULENAMEINFO* module,
                       tagKTAPROGRAMINFO* caller, int level);
    int GetModuleCommentName(CQVXCobolAPI* api, tagKTASEARCHINFO* search, tagKTAPROGRAMINFO* program,
                             int commentKind, std::string* name);
    int SetModStrCallComment(tagKTASEARCHINFO* search, CQVXModuleData* node, tagKTACALLNAMEINFO* call);
    // Module definitions.
    int AddModuleDef(CQVXCobolAPI* api, CQVXSpcDocModDef* doc, tagKTAMODULENAMEINFO* module,
                     tagKTAPROGRAMINFO* program);
    int AddNestedModuleDefs(CQVXCobolAPI* api, CQVXSpcDocModDef* doc, tagKTAMODULENAMEINFO* module,
                            tagKTAPROGRAMINFO* program);
    int AddModuleDefFiles(CQVXCobolAPI* api, tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program,
                          CQVXModuleDef* element);
    int AddClassDefFiles(CQVXCobolAPI* api, tagKTAMODULENAMEINFO* module, tagKTAOBJECTINFO* object,
                         CQVXSpcDocClassDef* doc);
    // The data items of the working storage of an object definition.
    int AddSectionItems(CQVXCobolAPI* api, tagKTASEARCHINFO* search, void* owner,
                        QVXObjectList<CQVXDataItem>& list);
    int GetFileCommentName(CQVXCobolAPI* api, tagKTASEARCHINFO* search, tagKTAFILEINFO* file,
                           std::string* name);
    int AddModuleDefSubSchemas(CQVXCobolAPI* api, tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program,
                               CQVXModuleDef* element);
    int GetItemComment(CQVXCobolAPI* api, tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item,
                       std::string* name, std::string* second, int wantFixComment, int lineCommentToSecond);
    // The copy of the outermost COPY that brings the record in (release kind
    // 6), or null.
    static constexpr int kMaxCopyDepth = 256;
    // A walk deeper than kMaxCopyDepth (a ring of a damaged database): the
    // run's error names the module's source and the limit; 0.
    int StopAtDepthLimit(const tagKTAMODULENAMEINFO* module);
    tagKTACOPYINFO* GetTopCopyOfData(CQVXCobolAPI* api, tagKTASEARCHINFO* search, void* record, uint8_t kind);
    // Section structures.
    int AddSectionStr(CQVXCobolAPI* api, CQVXSpcDocSecStr* doc, tagKTAMODULENAMEINFO* module,
                      tagKTAPROGRAMINFO* program);
    int AddNestedSectionStrs(CQVXCobolAPI* api, CQVXSpcDocSecStr* doc, tagKTAMODULENAMEINFO* module,
                             tagKTAPROGRAMINFO* program);
    int AddPerformedSections(CQVXCobolAPI* api, CQVXSectionStr* element, int range, tagKTASEARCHINFO* search,
                             tagKTAPROCNAMEINFO* label, int level);
    int AddCallsInLabel(CQVXCobolAPI* api, CQVXSectionStr* element, int range, tagKTASEARCHINFO* search,
                        tagKTAPROCNAMEINFO* label, int level);
    bool IsSectionShown(const CQVXSectionStr* element, const std::string& name, const std::string& paraName,
                        int range);
    int SetSectionComment(CQVXCobolAPI* api, tagKTASEARCHINFO* search, tagKTAPROCNAMEINFO* label,
                          CQVXSectionData* entry, int wantFixComment);
    int SetCallSectionComment(CQVXCobolAPI* api, tagKTASEARCHINFO* search, tagKTACALLNAMEINFO* call,
                              CQVXSectionData* entry, int wantFixComment);
    // Interface definitions.
    int AddInterfaceDef(CQVXCobolAPI* api, CQVXSpcDocInterfaceDef* doc, tagKTAMODULENAMEINFO* module,
                        tagKTAPROGRAMINFO* program);
    int AddNestedInterfaceDefs(CQVXCobolAPI* api, CQVXSpcDocInterfaceDef* doc, tagKTAMODULENAMEINFO* module,
                               tagKTAPROGRAMINFO* program);
    int SetSubEntryComment(CQVXCobolAPI* api, tagKTASEARCHINFO* search, tagKTAPROGRAMINFO* entry,
                           CQVXSubEntryParam* sub, int wantFixComment);
    // Data items.
    int AddDataItem(CQVXCobolAPI* api, tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item,
                    tagKTAFILEKEYINFO* keys, QVXObjectList<CQVXDataItem>& list, int typedefFlag,
                    uint16_t levelLimit, uint16_t level);
    static std::string GetLiteralText(const tagKTALITERALINFO* literal);
    int CopyDataAreaItems(const CQVXDataAreaDef* from, CQVXDataAreaDef* to);
    int CopyFileAreaItems(const CQVXFileAreaDef* from, CQVXFileAreaDef* to);
    // Files.
    int SetFileAreaComment(CQVXCobolAPI* api, tagKTASEARCHINFO* search, tagKTAFILEINFO* file,
                           CQVXSpcDocFileAreaDef* area, CQVXSpcDocFileRecordLayout* layout, int setName);
    // Classes: comments, super classes, members, methods and parameters.
    int SetClassComment(CQVXSpcDocData* doc, int docNo, int wantName);
    int ReadClassComment(CQVXCobolAPI* api, tagKTASEARCHINFO* search, CQVXSpcDocData* doc, int docNo,
                         int wantName);
    int AddSuperClasses(CQVXCobolAPI* api, tagKTAMODULENAMEINFO* module, tagKTACLASSINFO* cls, int level,
                        QVXObjectList<CQVXClassData>& list);
    int ExtractObjectMembers(CQVXCobolAPI* api, CQVXSpcDocClassDef* doc, tagKTASEARCHINFO* search,
                             tagKTAOBJECTINFO* object);
    int ExtractObjectMethods(CQVXCobolAPI* api, CQVXSpcDocClassDef* doc, tagKTASEARCHINFO* search,
                             tagKTAOBJECTINFO* object, QVXObjectList<CQVXMethodData>& list);
    int ExtractMethodComment(CQVXCobolAPI* api, tagKTASEARCHINFO* search, tagKTAMETHODINFO* method,
                             CQVXMethodInterDef* entry, int wantName);
    int ExtractMethodParameters(CQVXCobolAPI* api, CQVXMethodInterDef* entry, tagKTASEARCHINFO* search);
    // Copy libraries: the comment name and flexible comment of both documents.
    int SetCopyAreaComment(CQVXCobolAPI* api, tagKTASEARCHINFO* search, tagKTACOPYINFO* copy,
                           CQVXSpcDocDataAreaDef* area, CQVXSpcDocDataRecordLayout* layout, int setName);
    // The comment of a file description for its list row.
    int AnalyzeFileComments(tagKTASEARCHINFO* search, tagKTAFILEINFO* file);
    uint32_t ClassifyFile(tagKTASEARCHINFO* search, tagKTAFILEINFO* file);
    int GetFileTypeCode(tagKTASEARCHINFO* search, tagKTAFILEINFO* file);
    int GetFileOrganization(tagKTAFILEINFO* file);
    int CollectProgramFiles(CQVXCobolAPI* api, tagKTAMODULENAMEINFO* module, void* unit, void* other,
                            uint8_t defineKind, QVXObjectList<CQVXFileData>& list);

    // Comments of program elements and document keywords.
    int SetElementComment(void* element, int docNo, int wantFixComment);
    int SetElementCommentFromSource(CQVXCobolAPI* api, tagKTASEARCHINFO* search, void* element, int docNo,
                                    int wantFixComment);
    int SetDocKeywords(CQVXSpcDocData* doc, int docNo);
    int SetDocKeywordsFromSource(CQVXCobolAPI* api, tagKTASEARCHINFO* search, CQVXSpcDocData* doc, int docNo);
    int AddListCommentKeywords(CQVXDocData* list, int docNo);

    // The name of a program as rows and trees show it: its name, and a line
    // feed and its second name when it has one.
    static std::string DisplayName(const tagKTAPROGRAMINFO* program);

    // The delivery main-program list of output style 1.
    int CollectDeliveryMainPrograms();
    int ExpandMainPrograms();
    int AddReferencedClassModules(CQVXStringArray names);

protected:
    // The extraction settings of the request.
    bool IsCobol() const;
    bool IsCobolWithDefinitions() const;
    bool IsObjectOriented() const;
    bool IsObjectOrientedWithDefinitions() const;
    // The Japanese-name conversion and the comment rules of a run.
    int PrepareConversion();
    // 0 when the dictionary could not be released (the error is recorded).
    int ReleaseConversion();
    int ReleaseDictionary();
    int PrepareConvertRules();
    void SetConvertRule(tagQVXJpnConvRule* record, CQVXOOpConvertJPRule* rule);
    void FreeConvertRules();
    void ReleaseCommentRules();
    // The screen and form documents of the definitions in the list.
    int ExtractFormDocuments(CQVXStringArray& resources);
    void TakeFormError(CQVXExtractFormCtrl& forms);
    // Records the flexible-comment library's error ('j'); always 0.
    int RecordCommentError(const tagQCRERRORINFO& error);
    // 0 when Japanese names and element comments are both on.
    int WantFixComment() const;
    int SetElementTexts(void* element, int docNo, const std::string* name, CQVXCommentAnalyzer& analyzer,
                        tagQCRERRORINFO& error);
    int FillKeywords(CQVXOOpKeywordArray& list, int origin, CQVXCommentAnalyzer& analyzer,
                     bool stopAtFailure);
    // The comment step of a program element of document docNo.
    void ProgramElementComment(CQVXCobolAPI* api, tagKTASEARCHINFO* search, tagKTAPROGRAMINFO* program,
                               void* element, CQVXSpcDocData* doc, int docNo);
    int SetFlexCallComment(tagKTASEARCHINFO* search, tagKTACALLNAMEINFO* call, CQVXFlexComment& flex,
                           const std::string& head, CQVXCommentAnalyzer& analyzer);
    // The defined files of a unit into a file array, each listed once.
    int AddDefinedFiles(CQVXCobolAPI* api, tagKTASEARCHINFO* search, tagKTAMODULENAMEINFO* module, void* unit,
                        uint8_t unitKind,
                        const std::function<int(const std::string&, uint16_t, uint16_t)>& listed,
                        CQVXModuleDefFileInfoArray& array);
    int AddParameters(CQVXCobolAPI* api, tagKTASEARCHINFO* search, int which,
                      QVXObjectList<CQVXDataItem>& list);
    // The program of that name in the database (the first, or the last in
    // database order); its list is held until held goes.
    tagKTAPROGRAMINFO* FindProgramByName(const std::string& name, bool lastMatch, bool deliveryOnly,
                                         QVXHeldLists& held, int& ok);
    // Appends the modules that hold a program of that name to the delivery
    // main-program list.
    int AddModulesOfSubProgram(tagKTAMODULENAMEINFO* modules, const std::string& name);
    // The program category.
    bool IsMainProgram(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program) const;
    bool IsCommonCallee(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program);
    int AnalyzeOne(CQVXCommentAnalyzer* analyzer, tagKTASEARCHINFO* search, tagKTAPROGRAMINFO* program,
                   int elementKind, int selector, int commentKind);
    int AnalyzeProgramComments(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program);
    void ClearAnalyzers();
    // Records a program met again inside itself (a damaged database); 0.
    int NestedCycle();
    // The programs nested in program at any depth, each visited before those
    // nested in it, in the database's order; a visit's 0 stops the walk.
    // The walk keeps its own stack: nesting of any depth is walked.
    int WalkNestedPrograms(CQVXCobolAPI* api, tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program,
                           const std::function<int(tagKTAPROGRAMINFO*)>& visit);
    template <class List>
    void FillCommentColumns(List* list, uint32_t kind, const char* name, int keywordDoc);
    int GetCopyPlaceAt(CQVXCobolAPI* api, tagKTASEARCHINFO* search, void* element, uint8_t kind,
                       std::string& copyPath, std::string& copyBase, uint32_t& line, int depth);
    // Everything DoIt holds, released on every way out.
    void Close(int& result);
    void ReleaseLists();

    int* m_pnCount1 = nullptr;
    int* m_pnCount2 = nullptr;
    std::unique_ptr<CQVXCobolAPI> m_pCobolAPI;
    std::unique_ptr<CQVXListDocProg> m_pListDocProg;
    std::unique_ptr<CQVXListDocMod> m_pListDocMod;
    std::unique_ptr<CQVXListDocFile> m_pListDocFile;
    std::unique_ptr<CQVXListDocClass> m_pListDocClass;
    std::unique_ptr<CQVXListDocCopy> m_pListDocCopy;
    std::unique_ptr<CQVXListDocCopy> m_pListDocCommonArea;
    std::unique_ptr<CQVXListDocSubSchema> m_pListDocSubSchema;
    std::string m_strMainProgram;
    std::string m_strTargetName;
    std::string m_strCurrFilename;
    CQVXRefOption* m_pRefOption = nullptr;
    CQVXObjectFileCtrl* m_pObjectFileCtrl = nullptr;
    uint8_t m_bySupportLang = 0;
    uint8_t m_byOutputStyle = 0;
    uint8_t m_byMainType = 0;
    uint8_t m_byFileType = 0;
    CQVXStringArray m_MainProgram;
    uint32_t m_dwCurrentDocument = 0;
    int m_bSetError = 0;

    // Comment settings of the run.
    std::string m_strElementRuleFile;
    std::string m_strKeywordRuleFile;
    bool m_bElementComment = false;
    bool m_bKeywordComment = false;
    bool m_bLineComment = false;
    std::string m_strCommentFolder;
    CQVXCommentAnalyzer* m_pElementAnalyzer = nullptr;
    CQVXCommentAnalyzer* m_pKeywordAnalyzer = nullptr;
    // The comment-file state and the comment-rule error record (code, detail).
    int m_nCaiCode = 0;
    int m_nCaiDetail = 0;
    int m_nRuleCode = 0;
    int m_nRuleDetail = 0;
    std::array<std::unique_ptr<CQVXCommentRule>, kCommentKinds> m_pElementRules;
    std::array<std::unique_ptr<CQVXCommentRule>, kCommentKinds> m_pKeywordRules;

    // Japanese-name conversion of the run.
    bool m_bConvertJP = false;
    uint8_t m_byDicType = 0;
    std::string m_strDicName;
    std::unique_ptr<CQVXOriginalDic> m_pOriginalDic;
    std::unique_ptr<CQVXDicAPI> m_pDicAPI;
    void* m_pDicContext = nullptr;
    void* m_pDictionary = nullptr;
    std::array<std::unique_ptr<tagQVXJpnConvRule>, kConvertRuleCount> m_pConvertRules;

    // Programs on the current call walk and on the current nesting walk,
    // and the programs whose calls have been walked for the module list.
    platform::WalkPath<int32_t> m_CallPath;
    platform::WalkPath<int32_t> m_NestedPath;
    std::set<int32_t> m_WalkedPrograms;

    // The sections of the section structure being built that are shown with
    // what they perform, by name, paragraph and range: the entries of its
    // list up to scanned (CQVXSectionStr::SearchEqualSection without a
    // search of the whole list for every entry).
    struct ShownSections {
        const CQVXSectionStr* owner = nullptr;
        size_t scanned = 0;
        std::unordered_set<std::string> keys;
    } m_ShownSections;

    CQVXStringArray m_NohinMainList;
    std::string m_strExtInfo;
};
