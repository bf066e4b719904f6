// The library's hand-over: one access object per request.
#include "apps/filelink/app/CQVXDocGenerator.h"

#include "qvdocgen.h"
#include "request/CQVXOOpOption.h"

CQVXDocGenerator::~CQVXDocGenerator() = default;

int CQVXDocGenerator::StartOutput(CQVXOOpOption* request, int fromMain, int batch, int quiet,
                                  uint32_t& errorCode) {
    CQVXDocAccess access;
    // A flag that is clear keeps the library's own default.
    if (fromMain) access.m_bFromMain = 1;
    if (batch) access.m_bBatch = 1;
    if (quiet) access.m_bQuiet = 1;
    const int result = access.StartOutput(request);
    errorCode = access.GetErrorCode();
    return result;
}
