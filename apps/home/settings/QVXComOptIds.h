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
    // Document lists select whole rows.
    bool bFullRowSelect = true;
};

inline constexpr QVXComOptIds kHomeComOptIds{};
