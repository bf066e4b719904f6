// Error record normalisation.
#include "foundation/common/CQVXErrorInf.h"

void CQVXErrorInf::SetErrorInfo(uint8_t phase, uint8_t process, int code, int detail, uint32_t document,
                                uint16_t oleCode) {
    // A new error: the file of an earlier one is not this one's.
    m_file.clear();
    m_osError = 0;
    m_phase = phase;
    m_process = process;
    m_code = code;
    m_detail = detail;
    m_document = document;
    m_oleCode = oleCode;
    // Other processes keep code and detail exactly as passed; the mapping below applies to 'h'
    // alone.
    if (process != 'h') return;

    // As unsigned, a negative cause becomes a very large number: -1 turns into 4294967295 and
    // falls into the general groups, 0x30001 or 0x40001.
    const unsigned raw = static_cast<unsigned>(detail);
    switch (code) {
        case 0x20000:
            m_code = 0x20001;
            m_detail = 0x20001;
            break;
        case 0x30000:  // file exception cause
            // Cause 0 means no failure, so the whole record is reset, phase included, and
            // IsSetError then returns false.
            if (raw == 0) {
                Clear();
            } else if (raw == 1 || raw > 14) {
                m_detail = 0x30001;
            } else if (raw <= 5) {
                m_detail = 0x30002;
            } else if (raw == 8 || raw == 13) {
                m_detail = 0x30005;
            } else {
                // What is left here is 6, 7, 9 to 12 and 14.
                m_detail = 0x30004;
            }
            break;
        case 0x40000:  // archive exception cause
            if (raw == 0) {
                Clear();
            } else if (raw == 2) {
                m_detail = 0x40002;
            } else if (raw >= 3 && raw <= 7) {
                m_detail = 0x40003;
            } else {
                // Takes cause 1 and everything from 8 up.
                m_detail = 0x40001;
            }
            break;
        default: break;
    }
}
