// Numbers of the system picker's dialogs, controls and strings, and its
// string table.
#pragma once

#include <string>

// Dialogs (page templates).
enum : int {
    IDD_DIVERGE = 1004,
    IDD_CREATE = 1005,
    IDD_SELECT = 1006,
    IDD_INPUT = 1008,
};

// Controls of the menu page.
enum : int {
    IDC_RADIO_NEW = 1100,
    IDC_RADIO_REFERENCE = 1101,
    IDC_RADIO_SELECT = 1102,
    IDC_RADIO_CHANGE = 1103,
    IDC_RADIO_DELETE = 1106,
    IDC_STATIC_ACTIVE = 1108,
    IDC_GROUP_MENU = 1112,
    IDB_PICTURE = 1061,
};

// Controls of the creation page.
enum : int {
    IDC_EDIT_SYSTEMID = 1118,
    IDC_EDIT_PASSWORD = 1119,
    IDC_EDIT_PASSWORD2 = 1107,
    IDC_EDIT_FOLDER = 1110,
    IDC_BUTTON_BROWSE = 1114,
    IDC_STATIC_PLATFORM = 1056,
    IDC_RADIO_WINDOWS = 1053,
    IDC_RADIO_SOLARIS = 1054,
    IDC_RADIO_LINUX = 1055,
};

// Controls of the list page.
enum : int {
    IDC_STATIC_GUIDE = 1150,
    IDC_EDIT_SELECTED = 1127,
    IDC_LIST_SYSTEM = 1055,
};

// Controls of the change page.
enum : int {
    IDC_EDIT_CHANGE_ID = 1151,
    IDC_EDIT_CHANGE_PASSWORD = 1119,
    IDC_EDIT_CHANGE_FOLDER = 1120,
    IDC_GROUP_CHANGE = 1121,
    IDC_RADIO_PASSWORD = 1109,
    IDC_RADIO_FOLDER = 1113,
    IDC_RADIO_MOVE = 1115,
    IDC_GROUP_PASSWORD = 1122,
    IDC_EDIT_NEWPASSWORD = 1123,
    IDC_EDIT_NEWPASSWORD2 = 1124,
    IDC_GROUP_FOLDER = 1126,
    IDC_EDIT_NEWFOLDER = 1125,
    IDC_BUTTON_CHANGE_BROWSE = 1104,
};

// Strings.
enum : int {
    IDS_ACTIVE_SYSTEM = 20502,
    IDS_SHEET_CAPTION = 20503,
    IDS_GUIDE_SELECT = 20523,
    IDS_GUIDE_CHANGE = 20524,
    IDS_GUIDE_DELETE = 20525,
    IDS_MESSAGE_FILE = 20533,
    IDS_TITLE_MENU = 20534,
    IDS_TITLE_CREATE = 20535,
    IDS_TITLE_SELECT = 20536,
    IDS_TITLE_CHANGE = 20537,
    IDS_HELP_FILE = 20538,
};

// The CP932 text of a string; empty for a number the table does not hold.
std::string QVSysPickLoadString(int id);
