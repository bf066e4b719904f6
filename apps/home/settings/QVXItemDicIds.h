// Resource numbers of the built-in item-dictionary dialogs: the main
// program's, and the table another program's build of the same dialogs
// gives in their place.
#pragma once

#include <array>

struct QVXItemDicIds {
    // Creation dialog: name and title edits.
    int nCreateDlg = 136;
    int nCreateName = 1031;
    int nCreateTitle = 1032;
    // Dictionary list dialog.
    int nFileDlg = 137;
    int nFileList = 1033;
    int nFileNew = 1034;
    int nFileImport = 1035;
    int nFileDelete = 1036;
    int nFileExport = 1037;
    // Application dialog.
    int nSetDlg = 138;
    int nSetTargetLabel = 1038;
    int nSetTargetName = 1039;
    int nSetApplied = 1040;
    int nSetList = 1041;
    int nSetRegister = 1042;
    int nSetRelease = 1043;
    // Conversion-rule dialog: the check list, the common-attribute box and
    // the disabled split-rule controls (common count edit and spin, the three
    // methods, count edit and spin, separator edit, its two radios, same
    // rule for all).
    int nRuleDlg = 139;
    int nRuleTargets = 1044;
    int nRuleCommonType = 1056;
    std::array<int, 11> nRuleSplit{1045, 1046, 1047, 1048, 1049, 1050, 1051, 1052, 1053, 1054, 1055};
};

inline constexpr QVXItemDicIds kHomeItemDicIds{};

// The system management program's build of the four dialogs.
inline constexpr QVXItemDicIds kAdminItemDicIds = [] {
    QVXItemDicIds ids;
    ids.nCreateDlg = 161;
    ids.nCreateName = 1005;
    ids.nCreateTitle = 1110;
    ids.nFileDlg = 162;
    ids.nFileList = 1006;
    ids.nFileNew = 1007;
    ids.nFileImport = 1008;
    ids.nFileExport = 1009;
    ids.nFileDelete = 1010;
    ids.nSetDlg = 163;
    ids.nSetTargetLabel = 1019;
    ids.nSetTargetName = 1014;
    ids.nSetApplied = 1018;
    ids.nSetList = 1017;
    ids.nSetRegister = 1015;
    ids.nSetRelease = 1016;
    ids.nRuleDlg = 164;
    ids.nRuleTargets = 1020;
    ids.nRuleCommonType = 1032;
    ids.nRuleSplit = {1022, 1034, 1023, 1024, 1025, 1026, 1035, 1028, 1029, 1030, 1031};
    return ids;
}();
