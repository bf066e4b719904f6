// The string table of the extraction engine: the names of its events, of its
// work files and of the print control file, and the default font names.
#pragma once

#include <string>

enum : int {
    IDS_QVX_EVENT_CANCEL = 25001,
    IDS_QVX_EVENT_OUTPUT = 25002,
    IDS_QVX_EVENT_EXTRACT = 25003,
    IDS_QVX_OBJECT_FILE = 25160,
    IDS_QVX_OBJECT_FOLDER = 25161,
    IDS_QVX_PRTCTRL_FILE = 25162,
    IDS_QVX_OUTPUT_FONT = 25176,
    IDS_QVX_IMAGE_FONT = 25177,
    IDS_QVX_PARA_OPEN = 25309,
    IDS_QVX_PARA_CLOSE = 25310,
    IDS_QVX_CALL_UNKNOWN = 25311,
    IDS_QVX_CALL_IDENTIFIER = 25312,
    IDS_QVX_ASSIGN_DISK = 25338,
    IDS_QVX_ASSIGN_PRINTER = 25339,
    IDS_QVX_METHOD_PROTOTYPE = 25350,
    IDS_QVX_METHOD_OVERRIDE = 25351,
    IDS_QVX_ROOT_CLASS = 25353,
    IDS_QVX_CALL_NAME = 30217,
    IDS_QVX_SECTION_NAME = 30218,
};

// The CP932 text of a string id; empty for an id without a text.
const std::string& QVXEngineString(int id);
