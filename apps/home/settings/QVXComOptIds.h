// Resource numbers of the common output-option sheet and its dialogs: the
// main program's, and the table another program's build of the same pages
// gives in their place.
#pragma once

struct QVXComOptIds {
    // Page templates.
    int nCustomizePage = 148;
    int nTemplatePage = 149;
    int nLanguagePage = 150;
    int nOfficePage = 237;
    // Customize page.
    int nDocList = 1116;
    int nShowDesign = 1117;
    int nShowLists = 1118;
    int nNew = 1119;
    int nChange = 1120;
    int nDelete = 1121;
    int nInitialize = 1122;
    // Template page.
    int nTplDocList = 1123;
    int nTplShowDesign = 1124;
    int nTplShowLists = 1125;
    int nTplInitialize = 1126;
    int nTplBox = 1127;
    int nTplSet = 1128;
    // Language page.
    int nLangGroup = 1129;
    int nCobol = 1130;
    int nOcobol = 1131;
    // Office page: the two radios; whether the older formats come first.
    int nNewFormats = 1290;
    int nOldFormats = 1291;
    bool bOldFormatsFirst = false;
    // The text above the radios (0: no id).
    int nOfficeLabel = 0;
    // Document settings dialog.
    int nDocDlg = 151;
    int nDocCurrent = 1134;
    int nDocNewName = 1135;
    int nDocItems = 1136;
    int nDocAdd = 1137;
    int nDocDelete = 1138;
    int nDocUp = 1139;
    int nDocDown = 1140;
    int nDocHelp = 1115;
    // The document lists and the dialog's item list select whole rows.
    bool bFullRowSelect = true;
    // The dialog's source text of keywords of acquisition type 4.
    const char* szTypeFourSource = "VRT";
    // Product type 4 leaves the language page out and lists only the
    // documents of categories made for that edition.
    bool bReducedEdition = false;
};

inline constexpr QVXComOptIds kHomeComOptIds{};

// The system management program's build of the same sheet and dialog.
inline constexpr QVXComOptIds kAdminComOptIds = [] {
    QVXComOptIds ids;
    ids.nCustomizePage = 120;
    ids.nTemplatePage = 121;
    ids.nLanguagePage = 122;
    ids.nOfficePage = 1007;
    ids.nDocList = 563;
    ids.nShowDesign = 508;
    ids.nShowLists = 517;
    ids.nNew = 545;
    ids.nChange = 555;
    ids.nDelete = 568;
    ids.nInitialize = 574;
    ids.nTplDocList = 564;
    ids.nTplShowDesign = 509;
    ids.nTplShowLists = 518;
    ids.nTplInitialize = 575;
    ids.nTplBox = 578;
    ids.nTplSet = 581;
    ids.nLangGroup = 615;
    ids.nCobol = 526;
    ids.nOcobol = 528;
    ids.nNewFormats = 654;
    ids.nOldFormats = 653;
    ids.bOldFormatsFirst = true;
    ids.nOfficeLabel = 652;
    ids.nDocDlg = 127;
    ids.nDocCurrent = 610;
    ids.nDocNewName = 588;
    ids.nDocItems = 587;
    ids.nDocAdd = 589;
    ids.nDocDelete = 590;
    ids.nDocUp = 591;
    ids.nDocDown = 592;
    ids.nDocHelp = 616;
    ids.bFullRowSelect = false;
    ids.szTypeFourSource = "VRN";
    ids.bReducedEdition = true;
    return ids;
}();
