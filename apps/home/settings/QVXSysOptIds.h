// Resource numbers of the system option sheet's folder, extension,
// common-resource, main-program, keyword and comment pages and the keyword
// dialog: the main program's, and the table
// another program's build of the same pages gives in their place. A number 0
// gives the control no id.
#pragma once

#include <array>

struct QVXSysOptIds {
    // Page templates.
    int nFolderPage = 140;
    int nExtPage = 141;
    int nMainPage = 142;
    int nComResPage = 143;
    int nKeywordPage = 144;
    int nCommentPage = 145;
    int nKeywordDlg = 146;
    // Folder page: edits and their browse buttons.
    int nCurrent = 1057;
    int nCurrentBrowse = 1058;
    int nWork = 1059;
    int nWorkBrowse = 1060;
    int nTemplate = 1061;
    int nTemplateBrowse = 1062;
    int nVkadGroup = 1063;
    int nVkad = 1064;
    int nVkadBrowse = 1065;
    // Extension page: program, class, method, copy library, file, screen,
    // form and UTF-32 form definitions; the labels of the edits.
    std::array<int, 8> nExt{1066, 1067, 1068, 1069, 1070, 1071, 1072, 1073};
    std::array<int, 8> nExtLabel{1102, 1103, 1104, 1105, 1106, 0, 0, 0};
    // Common-resource page.
    int nKindModule = 1077;
    int nKindArea = 1078;
    int nSetFlag = 1079;
    int nMethodLabel = 1080;
    int nMethodFolder = 1081;
    int nMethodWildCard = 1082;
    int nFolderLabel = 1083;
    int nFolderList = 1084;
    int nFolderBrowse = 1085;
    int nWildCardLabel = 1086;
    int nWildCard = 1087;
    int nTargetCalled = 1088;
    int nTargetAll = 1089;
    // Main-program page.
    int nMainLabel = 1073;
    int nMainList = 1074;
    int nMainAdd = 1075;
    int nMainDelete = 1076;
    // Keyword page.
    int nKeywordList = 1090;
    int nKeywordAdd = 1091;
    int nKeywordChange = 1092;
    int nKeywordDelete = 1093;
    int nKeywordShowAll = 1094;
    int nKeywordShowAdded = 1095;
    int nKeywordImport = 1096;
    // Keyword dialog.
    int nKeyId = 1107;
    int nKeyName = 1108;
    int nKeyAlias = 1109;
    int nKeyOrigin = 1110;
    int nKeyOriginLabel = 1114;
    int nKeyHelp = 1115;
    // Comment page.
    int nRuleHF = 1097;
    int nRuleBody = 1098;
    int nLineComment = 1099;
    int nTab4 = 1100;
    int nTab8 = 1101;

    // What another program's build does otherwise.
    // The main-program page is shown (before the common-resource page).
    bool bShowMainPage = false;
    // A comment page once taken out never comes back.
    bool bCommentStaysRemoved = false;
    // Product type 4: folder, extension and keyword pages only; no import;
    // only the screen and form extensions editable.
    bool bReducedEdition = false;
    // The keyword list selects whole rows.
    bool bKeywordFullRow = true;
    // Common-resource page: the folder list is checked with the folder
    // checker (folders must exist), also while its edit is disabled; the
    // folder method refuses an empty list; browse works on every platform,
    // offering the database's storage paths first on Solaris and Linux.
    bool bCheckedFolderList = false;
};

inline constexpr QVXSysOptIds kHomeSysOptIds{};

// The system management program's build of the same sheet and dialog.
inline constexpr QVXSysOptIds kAdminSysOptIds = [] {
    QVXSysOptIds ids;
    ids.nFolderPage = 123;
    ids.nExtPage = 124;
    ids.nComResPage = 125;
    ids.nKeywordPage = 126;
    ids.nMainPage = 133;
    ids.nCommentPage = 148;
    ids.nKeywordDlg = 131;
    ids.nCurrent = 538;
    ids.nCurrentBrowse = 542;
    ids.nWork = 549;
    ids.nWorkBrowse = 553;
    ids.nTemplate = 559;
    ids.nTemplateBrowse = 566;
    ids.nVkadGroup = 648;
    ids.nVkad = 649;
    ids.nVkadBrowse = 650;
    ids.nExt = {539, 547, 550, 557, 560, 570, 572, 573};
    ids.nExtLabel = {622, 623, 624, 625, 626, 0, 0, 0};
    ids.nKindModule = 503;
    ids.nKindArea = 506;
    ids.nSetFlag = 525;
    ids.nMethodLabel = 612;
    ids.nMethodFolder = 515;
    ids.nMethodWildCard = 519;
    ids.nFolderLabel = 613;
    ids.nFolderList = 540;
    ids.nFolderBrowse = 543;
    ids.nWildCardLabel = 614;
    ids.nWildCard = 551;
    ids.nTargetCalled = 625;
    ids.nTargetAll = 626;
    ids.nMainLabel = 0;
    ids.nMainList = 621;
    ids.nMainAdd = 622;
    ids.nMainDelete = 623;
    ids.nKeywordList = 562;
    ids.nKeywordAdd = 544;
    ids.nKeywordChange = 554;
    ids.nKeywordDelete = 567;
    ids.nKeywordShowAll = 507;
    ids.nKeywordShowAdded = 516;
    ids.nKeywordImport = 629;
    ids.nKeyId = 600;
    ids.nKeyName = 601;
    ids.nKeyAlias = 602;
    ids.nKeyOrigin = 603;
    ids.nKeyOriginLabel = 617;
    ids.nKeyHelp = 616;
    ids.nRuleHF = 630;
    ids.nRuleBody = 631;
    ids.nLineComment = 632;
    ids.nTab4 = 628;
    ids.nTab8 = 629;
    ids.bShowMainPage = true;
    ids.bCommentStaysRemoved = true;
    ids.bReducedEdition = true;
    ids.bKeywordFullRow = false;
    ids.bCheckedFolderList = true;
    return ids;
}();

// The platform byte of a system (0 Windows, 1 Solaris, 2 Linux) as the pages
// test it; any other value is neither.
inline bool QVXIsWindowsSystem(int platform) {
    return platform == 0;
}
inline bool QVXIsUnixSystem(int platform) {
    return platform == 1 || platform == 2;
}
