// String resources of the comment-analysis and dependency workers.
#pragma once

#include <string>

enum : int {
    IDS_WRK_COMMENT_TERMINATE = 21013,
    IDS_WRK_COMMENT_CAPTION = 21014,
    IDS_WRK_COMMENT_LOG_TITLE = 21015,
    IDS_WRK_COMMENT_LOG_COLUMNS = 21016,
    IDS_WRK_CMT_NO_MEMORY = 21017,
    IDS_WRK_CMT_SRC_OPEN = 21018,
    IDS_WRK_CMT_SRC_CLOSE = 21019,
    IDS_WRK_CMT_OUT_OPEN = 21020,
    IDS_WRK_CMT_OUT_WRITE = 21021,
    IDS_WRK_CMT_OUT_CLOSE = 21022,
    IDS_WRK_CMT_TMP_OPEN = 21023,
    IDS_WRK_CMT_TMP_WRITE = 21024,
    IDS_WRK_CMT_TMP_CLOSE = 21025,
    IDS_WRK_CMT_ERROR = 21026,
    IDS_WRK_CMT_NORMAL = 21027,
    IDS_WRK_CMT_UP_TO_DATE = 21028,
    IDS_WRK_LOG_HEADER = 21029,
    IDS_WRK_DEPEND_TERMINATE = 21030,
    IDS_WRK_DEPEND_CAPTION = 21031,
};

// The CP932 text of a worker string; empty for an unknown id.
const std::string& QVXWorkerString(int id);
