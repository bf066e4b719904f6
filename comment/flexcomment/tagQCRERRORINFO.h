// Error record of the flexible-comment library: a group and a detail, into
// which the grammar engine's own codes are folded.
#pragma once

#include <cstdint>

class FlxError;

struct tagQCRERRORINFO {
    int32_t nCode;
    int32_t nDetail;
};

// Groups and details the library reports.
enum : int32_t {
    QCR_ERR_ARGUMENT = 100,
    QCR_ERR_NOPATH = 101,
    QCR_ERR_BADKIND = 102,
    QCR_ERR_MEMORY = 200,
    QCR_ERR_NOMEMORY = 201,
    QCR_ERR_FILE = 300,
    QCR_ERR_FILEEXT = 301,
    QCR_ERR_NOTFOUND = 302,
    QCR_ERR_DENIED = 303,
    QCR_ERR_OPEN = 304,
    QCR_ERR_SYNTAX = 305,
    QCR_ERR_SEARCH = 400,
    QCR_ERR_SEARCHINIT = 401,
    QCR_ERR_SEARCHSET = 402,
    QCR_ERR_SEARCHEXEC = 403,
    QCR_ERR_STATE = 500,
    QCR_ERR_OTHER = 501,
};

inline void QCRClearError(tagQCRERRORINFO* err) {
    if (err) err->nCode = err->nDetail = 0;
}
inline void QCRSetError(tagQCRERRORINFO* err, int32_t code, int32_t detail) {
    if (err) err->nCode = code, err->nDetail = detail;
}
// Folds a grammar error code into the record.
void QCRMapFlxError(tagQCRERRORINFO* err, int flxCode);
