// The GUI-COBOL form definition document (1010010): one form of a builder
// project with its pictures, window properties, common scripts, menus,
// controls in tab order, OLE object and custom members.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "docdata/hvndocs/CQVXSpcDocHvnComScript.h"
#include "docdata/hvndocs/CQVXSpcDocHvnControl.h"
#include "docdata/hvndocs/CQVXSpcDocHvnCustom.h"
#include "docdata/hvndocs/CQVXSpcDocHvnMenu.h"
#include "docdata/hvndocs/CQVXSpcHvnDocData.h"

// Keeps a flat copy of one form, made for archiving and for printing as a series of tables.
// SetHvnFormDef fills it through the private Info and Array helpers, Serialize stores or restores
// it, and OutputIt prints it through the SetTable helpers, which write output in spite of their
// prefix. Printing works from the members alone, so a document restored from an archive prints
// without the reader's objects.
class CQVXHvnHLVDef;
class CQVXHvnModuleDef;
class CQVXHvnFormDef;
class CQVXHvnListCommon;
namespace qvformdoc {
class TableRows;
}

// The child objects are held by unique_ptr, so the document is their sole owner and cannot be
// copied.
class CQVXSpcDocHvnFormDef : public CQVXSpcHvnDocData {
    QVX_DECLARE_SERIAL(CQVXSpcDocHvnFormDef, CQVXSpcHvnDocData, 4020 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocHvnFormDef();
    ~CQVXSpcDocHvnFormDef() override;

    void Serialize(platform::archive::Archive& ar) override;
    // Returns 1 when each section was written or had nothing to write, and 0 on a null argument or
    // at the first section that fails.
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;
    virtual void SetHvnFormDef(const CQVXHvnHLVDef* project, const CQVXHvnModuleDef* module,
                               const CQVXHvnFormDef* form);

    // Read access for the engine's tests and the dump tool.
    std::string GetModuleName() const { return moduleName; }
    std::string GetProjectName() const { return projectName; }
    std::string GetFormName() const { return formName; }
    std::string GetFormCaption() const { return formCaption; }
    std::string GetFormPicture() const { return formPicture; }
    // The references returned by the list getters point into the document, so they are valid only
    // while it lives, and a further fill may move their elements.
    const std::vector<std::unique_ptr<CQVXSpcDocHvnComScript>>& GetCommonScripts() const {
        return commonScripts;
    }
    const std::vector<std::unique_ptr<CQVXSpcDocHvnMenu>>& GetMenus() const { return menus; }
    const std::vector<std::unique_ptr<CQVXSpcDocHvnControl>>& GetControls() const { return controls; }
    const std::vector<std::unique_ptr<CQVXSpcDocHvnCustom>>& GetCustoms(int listKind) const;

    // Text operations of the tables.
    static int IsIndexControl(int type);
    static int IsTextTypeControl(int type);
    static int IsSystemColor(uint32_t c);
    static int IsStandardColor(uint32_t c);
    static void SetSystemColor(uint32_t c, std::string& text);
    static void SetStandardColor(uint32_t c, std::string& text);
    static void SetUserDefineColor(uint32_t c, std::string& text);
    static void SetVarType(long type, std::string& text);
    // The colour text of a value.
    static std::string ColorText(uint32_t c);

private:
    void SetProjectInfo(const CQVXHvnHLVDef* project, const CQVXHvnModuleDef* module,
                        const CQVXHvnFormDef* form);
    void SetPropertyInfo(const CQVXHvnFormDef* form);
    void SetComScriptInfo(const CQVXHvnFormDef* form, int listKind);
    void SetMenuInfo(const CQVXHvnFormDef* form);
    void SetMenuArray(const CQVXHvnListCommon* list);
    void SetControlInfo(const CQVXHvnFormDef* form);
    // Only sorts controls into the temporary members; SetControlInfo must drain them afterwards,
    // or they never reach the controls list.
    void SetControlArray(const CQVXHvnListCommon* list);
    void SetOLEInfo(const CQVXHvnFormDef* form);
    void SetCustomInfo(const CQVXHvnFormDef* form, int listKind);

    int SetTableProject(CQVXOutputProc* writer, CQVXRefOption* view);
    int SetTableLayout(CQVXOutputProc* writer, CQVXRefOption* view);
    int SetTableProperty(CQVXOutputProc* writer);
    // Starts row n of the property table with its three fixed cells.
    static void SetTablePropertyFix(int n, qvformdoc::TableRows& rows);
    int SetTableComScript(CQVXOutputProc* writer, CQVXRefOption* view);
    int SetTableMenu(CQVXOutputProc* writer);
    int SetTableControl(CQVXOutputProc* writer, CQVXRefOption* view);
    int SetTableOLE(CQVXOutputProc* writer);
    // The kind, 4 to 6, selects the member list, the columns and the table number together.
    int SetTableCustom(CQVXOutputProc* writer, CQVXRefOption* view, int listKind);
    int WriteCaption(CQVXOutputProc* writer, CQVXRefOption* view, const std::string& caption);

    std::string moduleName;
    std::string projectName;
    std::string formName;
    std::string formCaption;
    // 0 is printed as EXE and every other value as DLL.
    int32_t moduleType = 0;
    std::string formPicture;
    int32_t borderStyle = 0;
    int32_t appearance = 0;
    int32_t titleBar = 0;
    // The two buttons and the control box are printed only when titleBar is 1; their stored values
    // are kept either way.
    int32_t minButton = 0;
    int32_t maxButton = 0;
    int32_t controlBox = 0;
    std::string menuBarName;
    int32_t showStatusBar = 0;
    // Printed only when showStatusBar is 1.
    std::string statusText;
    // The three colours share one encoding: a top byte of 0x80 marks a system colour whose index
    // is in the low bits; otherwise red is the lowest byte, then green, then blue.
    uint32_t backColor = 0;
    uint32_t foreColor = 0;
    uint32_t highlightColor = 0;
    int32_t highlight = 0;
    std::string fontName;
    // Held as text and printed unchanged, so no number format is applied to it.
    std::string fontSize;
    int32_t charSet = 0;
    int32_t bold = 0;
    int32_t italic = 0;
    int32_t strikeThrough = 0;
    int32_t underline = 0;
    std::string oleProgID;
    int32_t oleMajorVersion = 0;
    int32_t oleMinorVersion = 0;
    int32_t oleObjectType = 0;
    std::string oleDescription;
    std::vector<std::unique_ptr<CQVXSpcDocHvnComScript>> commonScripts;
    // Flat list in reading order, each item ahead of its submenu.
    std::vector<std::unique_ptr<CQVXSpcDocHvnMenu>> menus;
    // The form's own entry, then the tabbed controls by ascending number, then the untabbed ones.
    std::vector<std::unique_ptr<CQVXSpcDocHvnControl>> controls;
    std::vector<std::unique_ptr<CQVXSpcDocHvnCustom>> customProperties;
    std::vector<std::unique_ptr<CQVXSpcDocHvnCustom>> customMethods;
    std::vector<std::unique_ptr<CQVXSpcDocHvnCustom>> customEvents;

    // Only while SetHvnFormDef runs: tabbed controls by tab number, several
    // under one number kept in reading order, and the untabbed ones.
    std::map<uint16_t, std::vector<std::unique_ptr<CQVXSpcDocHvnControl>>> controlMap;
    std::vector<std::unique_ptr<CQVXSpcDocHvnControl>> untabbedControls;
    // Largest key in controlMap during a fill, back to 0 when it ends.
    uint16_t maxTabNumber = 0;
};
