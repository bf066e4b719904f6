// Numbers of the print manager's dialogs, controls and strings, and its
// string table.
#pragma once

#include <string>

// Dialogs (page templates and the progress window).
enum : int {
    IDD_WIZARD_INTRO = 10510,
    IDD_WIZARD_FOLDER = 10512,
    IDD_WIZARD_SELECT = 10514,
    IDD_WIZARD_OPTION = 10520,
    IDD_WIZARD_FINISH = 10522,
    IDD_PROGRESS = 22766,
};

// Controls.
enum : int {
    IDC_EDIT_FOLDER = 10505,
    IDC_EDIT_PRINTER = 10506,
    IDC_EDIT_SYSTEM = 10507,
    IDC_BUTTON_SELECT = 10508,
    IDC_LIST_SYSTEM = 10515,
    IDB_WIZARD = 10516,
    IDC_EDIT_SUMMARY = 10517,
    IDC_ANIMATE = 10525,
    IDC_STATIC_STATUS = 10526,
};

// Strings.
enum : int {
    IDS_OLE_INIT_FAILED = 10503,
    IDS_PRTCTRL_PATTERN = 22753,
    IDS_PATH_SEPARATOR = 22756,
    IDS_SUMMARY_FOLDER = 22758,
    IDS_SUMMARY_SYSTEM = 22759,
    IDS_SUMMARY_PRINTER = 22760,
    IDS_MESSAGE_FILE = 22762,
    IDS_HELP_FILE = 22763,
    IDS_CLIP_FILE = 22766,
    IDS_PRINT_FINISHED = 22768,
    IDS_PRINTING = 22769,
    IDS_TITLE_INTRO = 22770,
    IDS_TITLE_FOLDER = 22771,
    IDS_TITLE_SELECT = 22772,
    IDS_TITLE_OPTION = 22773,
    IDS_TITLE_FINISH = 22774,
    IDS_SUMMARY_INDENT = 22775,
};

// The CP932 text of a string; empty for a number the table does not hold.
std::string QVPrintMgrLoadString(int id);
