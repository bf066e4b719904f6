// Error record of a document run, passed from the engine back to the request.
#pragma once

#include <cstdint>
#include <string>

class CQVXErrorInf {
public:
    CQVXErrorInf() = default;
    CQVXErrorInf(const CQVXErrorInf&) = default;
    CQVXErrorInf& operator=(const CQVXErrorInf&) = default;
    virtual ~CQVXErrorInf() = default;

    // Stores the six values; for the engine's own process 'h' the detail of
    // file and archive failures is mapped from the raw exception cause.
    void SetErrorInfo(uint8_t phase, uint8_t process, int code, int detail, uint32_t document,
                      uint16_t oleCode);

    uint8_t GetErrorPhase() const { return m_phase; }
    uint8_t GetErrorProcess() const { return m_process; }
    int GetErrorCode() const { return m_code; }
    int GetErrorDetailCode() const { return m_detail; }
    uint32_t GetErrorDocument() const { return m_document; }
    uint16_t GetOleErrorCode() const { return m_oleCode; }
    bool IsSetError() const { return m_phase != 0; }

    // The file a failed write was about and the system's error number
    // (errno) of the failure, when the writer knew them; set after
    // SetErrorInfo, which forgets those of an earlier error.
    void SetErrorFile(const std::string& file, int osError) {
        m_file = file;
        m_osError = osError;
    }
    const std::string& GetErrorFile() const { return m_file; }
    int GetErrorOsError() const { return m_osError; }
    // Why the file could not be used, in words, where no system error
    // number says it (a reader's own failure).
    void SetErrorReason(const std::string& reason) { m_reason = reason; }
    const std::string& GetErrorReason() const { return m_reason; }

private:
    void Clear() { *this = CQVXErrorInf(); }

    uint8_t m_phase = 0;
    uint8_t m_process = 0;
    int m_code = 0;
    int m_detail = 0;
    uint32_t m_document = 0;
    uint16_t m_oleCode = 0;
    std::string m_file;
    int m_osError = 0;
    std::string m_reason;
};
