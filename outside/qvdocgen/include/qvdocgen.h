// The document generation library: the synchronous hand-over of one output
// request to the extraction and output engine, which it loads by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform::module {
class Library;
}
namespace platform::sync {
class NamedEvent;
}

// The base of the library's objects: the code of the last failure.
class CQVXDocObject {
public:
    CQVXDocObject() = default;
    virtual ~CQVXDocObject() = default;
    CQVXDocObject(const CQVXDocObject&) = delete;
    CQVXDocObject& operator=(const CQVXDocObject&) = delete;

    // 0 none; see CQVXDocAccess for the others.
    uint32_t GetErrorCode() const { return m_dwErrorCode; }

protected:
    void SetErrorCode(uint32_t code) { m_dwErrorCode = code; }

private:
    uint32_t m_dwErrorCode = 0;
};

class CQVXDocAccess : public CQVXDocObject {
public:
    // Failure codes of StartOutput.
    enum : uint32_t {
        errEngine = 3,     // the engine cannot be loaded or lacks its entry
        errNoRequest = 6,  // no request was given
        errOutput = 9,     // the engine failed; the reason is in the request's error record
    };

    CQVXDocAccess();
    ~CQVXDocAccess() override;

    // Runs the whole extraction and output of the request (a CQVXOOpOption,
    // lent for the call) before returning: 1 on success, 0 on failure with
    // its code in GetErrorCode.
    int StartOutput(void* request);

    // Stops a running StartOutput of this process from any other thread
    // (through the engine's cancel event); a run that ends so fails with the
    // cancel record in the request.
    void CancelOutput();

    // The engine's progress while StartOutput runs: document objects
    // extracted, and read back for output. Readable from any thread.
    int GetExtractCount() const;
    int GetOutputCount() const;

    // The report files the run left when the caller asked for them (the
    // registry value OutputDocInfoReport held "RequestReport" before the
    // run): one line per document file written, one per document number.
    // The caller reads and removes them; empty when none was written.
    std::string GetOutputReportFile() const { return m_strOutputReport; }
    std::string GetExtractReportFile() const { return m_strExtractReport; }

    // Set by the caller before StartOutput: the run is ordered by the main
    // program, a batch run, a quiet run.
    int m_bFromMain = 0;
    int m_bBatch = 0;
    int m_bQuiet = 0;

private:
    std::unique_ptr<platform::module::Library> m_pEngine;
    std::unique_ptr<platform::sync::NamedEvent> m_pCancel;
    int m_nExtractCount = 0;
    int m_nOutputCount = 0;
    std::string m_strOutputReport;
    std::string m_strExtractReport;
};
