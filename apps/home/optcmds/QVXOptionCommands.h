// The option commands of the main dialog's menu: common output options,
// design-document options and list options of the active system. Each opens
// the system, loads its sheet's pages, runs the sheet with the temporary
// folder current, stores the pages after OK and writes the system back
// (after Cancel unchanged).
#pragma once

#include <functional>
#include <string>

class CQVXSysManage;

class QWidget;

// Choices of the sheets' pages that the main dialog keeps from one showing
// of a sheet to the next, as its sheets outlive their showings: the family
// shown on the customize and template pages, and the output-target radio of
// the common-resource page, which no load renews while the stored kind is
// the common areas.
struct QVXOptionSheetState {
    int nCustomizeFamily = 0;
    int nTemplateFamily = 0;
    int nComResTarget = -1;
};

// What the main dialog hands over and takes back.
struct QVXOptionSheetContext {
    // The main dialog's subject (1 programs and classes, 2 copy libraries),
    // document category and the system's current folder.
    int nSubject = 1;
    int nDocCategory = 1;
    std::string strCurrentFolder;
    // Set after OK: the Office format stored (common options), the document
    // tree wants rebuilding (common options), and the name of the list
    // document whose options were loaded last must be emptied (design
    // options).
    int nOfficeFormat = -1;
    bool bRefreshTree = false;
    bool bForgetListDocument = false;
    // System options: whether the main dialog's comment grammar can be used
    // on the system (given by the main dialog), and after OK the folder to
    // make current (the new current folder, or the system folder).
    std::function<int(CQVXSysManage*)> isCommentRuleUsable;
    std::string strNewCurrentFolder;
    // The main dialog's page choices: shown again, and taken back after the
    // sheet whatever its end (none: the sheet starts from its defaults).
    QVXOptionSheetState* pKept = nullptr;
};

// The sheet's result: IDOK or IDCANCEL; 0 when no system could be opened.
int QVXRunCommonOptionSheet(QWidget* owner, QVXOptionSheetContext& context);
int QVXRunDesignOptionSheet(QWidget* owner, QVXOptionSheetContext& context);
int QVXRunListOptionSheet(QWidget* owner, QVXOptionSheetContext& context);
// The system option sheet runs with the system closed; after OK the system
// is opened again and the pages are stored into it.
int QVXRunSystemOptionSheet(QWidget* owner, QVXOptionSheetContext& context);
