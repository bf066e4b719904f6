// Numbers of the system management program's resources (templates, menus,
// dialogs, controls, commands and strings) and its string table.
#pragma once

#include <string>

// Document templates: 101 with every menu and the accelerators, 104 for the
// QV-Trellis edition.
enum : int {
    IDR_MAINFRAME = 101,
    IDR_MAINFRAME_TRELLIS = 104,
};

// Dialogs and controls.
enum : int {
    IDD_ABOUTBOX = 114,
    IDC_STATIC_PRODUCT = 627,
    IDC_STATIC_ICON = 628,
};

// Commands.
enum : int {
    ID_DB_SELECT = 33001,
    ID_DB_REBUILD = 33002,
    ID_DB_CHANGE = 33003,
    ID_DB_DELETE = 33004,
    ID_STRUCT_ADD = 33005,
    ID_STRUCT_CHANGE = 33006,
    ID_STRUCT_DELETE = 33007,
    ID_OPTION_SYSTEM = 33008,
    ID_OPTION_COMMON = 33009,
    ID_OPTION_DESIGN = 33010,
    ID_OPTION_LIST = 33011,
    ID_NEXT_TREE = 33015,
    ID_DB_MOVE = 33017,
    ID_DB_EXPORT = 33018,
    ID_COMMENT_EXTRACT = 33019,
    ID_COMMENT_GRAMMAR_MAKE = 33020,
    ID_COMMENT_GRAMMAR_APPLY = 33021,
    ID_COMMENT_REEXTRACT = 33022,
    ID_DIC_CREATE = 33024,
    ID_DIC_ENVIRONMENT = 33025,
    ID_DIC_APPLY_DB = 33026,
    ID_DIC_RULE = 33027,
    ID_DIC_APPLY_SYSTEM = 33031,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_HELP_FINDER = 57670,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
};

// Strings.
enum : int {
    IDS_APP_TITLE = 101,
    IDS_PRODUCT_MIRVEL = 20392,
    IDS_PRODUCT_TRELLIS = 20393,
    IDS_HELP_FILE = 20432,
    IDS_MESSAGE_FILE = 20433,
    IDS_ABOUT_MIRVEL = 59402,
    IDS_ABOUT_TRELLIS = 59403,
};

// The text of a string id (CP932); empty for an unknown id.
std::string QVSysAdminLoadString(int id);
