// String resources of the document work program, the names it shares with
// the main program, and the filling of catalogue texts with inserts.
#pragma once

#include <string>
#include <vector>

#include "foundation/message/QVXCatalogueText.h"

enum : int {
    IDS_FLK_DESIGN_CAPTION = 20759,
    IDS_FLK_LIST_CAPTION = 20760,
    IDS_FLK_EXAMINE_CAPTION = 20761,
    IDS_FLK_MSGFILE = 20906,
    IDS_FLK_HELPFILE = 20907,
    // List document names.
    IDS_FLK_PROGRAM_LIST = 20764,
    IDS_FLK_MODULE_LIST = 20765,
    IDS_FLK_FILE_LIST = 20766,
    IDS_FLK_COPY_LIST = 20767,
    IDS_FLK_CLASS_LIST = 20768,
    IDS_FLK_FORM_LIST = 20992,
    // Parts of investigation document names: "<target>対<counterpart>".
    IDS_FLK_CROSS_SEPARATOR = 20772,
    IDS_FLK_CROSS_DATAITEM = 20773,
    IDS_FLK_CROSS_COPY = 20774,
    IDS_FLK_CROSS_FILE = 20775,
    IDS_FLK_COVER_CATEGORY = 20810,
    IDS_FLK_MEDIA_FILE = 20909,
    // Document kinds with settings of their own, as decimal texts.
    IDS_FLK_KIND_SECTION = 20866,
    IDS_FLK_KIND_MODULE_STRUCT = 20867,
    IDS_FLK_KIND_MODULE_LIST = 20868,
    IDS_FLK_KIND_SCREEN_LAYOUT = 20869,
    IDS_FLK_KIND_FORM_LAYOUT = 20870,
    IDS_FLK_KIND_FORM_ITEM = 20871,
    IDS_FLK_KIND_SCREEN_ITEM = 20872,
    IDS_FLK_KIND_CLASS_DEF = 20873,
    IDS_FLK_KIND_CLASS_LIST = 20874,
    IDS_FLK_KIND_FILE_AREA = 20875,
    IDS_FLK_KIND_FILE_LIST = 20876,
    IDS_FLK_KIND_PROGRAM_LIST = 20877,
    IDS_FLK_KIND_COPY_LIST = 20878,
    IDS_FLK_KIND_DATAITEM_PRG = 20879,
    IDS_FLK_KIND_DATAITEM_CLASS = 20880,
    IDS_FLK_KIND_COPY_PRG = 20881,
    IDS_FLK_KIND_COPY_CLASS = 20882,
    IDS_FLK_KIND_FILE_PRG = 20883,
    IDS_FLK_KIND_FILE_CLASS = 20884,
    IDS_FLK_KIND_SECTION2 = 20885,
    IDS_FLK_KIND_RECLAY_COPY = 20891,
    IDS_FLK_KIND_GUI_FORM = 20994,
    IDS_FLK_KIND_GUI_FORM_LIST = 20995,
    IDS_FLK_KIND_RECLAY_FILE = 21005,
    IDS_FLK_KIND_RECLAY_SCREEN = 21006,
};

// The CP932 text of a string resource; empty for an unknown id.
const std::string& QVXFileLinkString(int id);

// The main program's registry section below the current user
// (QVX_HOME_PROFILE_KEY).
std::string QVXHomeSectionKey();
// The single-instance mutex of the suite's programs.
extern const char* const QVX_SUITE_MUTEX;
