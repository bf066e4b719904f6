// The GUI-COBOL document extractor: reads each project of the list through
// the project reader and stores one form definition document per form and
// the GUI-COBOL form list.
#pragma once

#include <cstdint>

#include "engine/control/CQVXOutCtrl.h"
#include "foundation/common/CQVXStringArray.h"

class CQVXExtractCtrl;
class CQVXObjectFileCtrl;
class CQVXRefOption;

class CQVXHvnExtractCtrl : public CQVXOutCtrl {
public:
    CQVXHvnExtractCtrl();
    ~CQVXHvnExtractCtrl() override;

    // 1 when every project was read and every document stored.
    int DoIt(CQVXRefOption* refOption, CQVXObjectFileCtrl* store, const CQVXStringArray& projects);
    // The first error of a run only.
    void SetException(uint8_t process, int code, int detail, uint16_t oleCode);
    // The extractor whose cancel ends this run as well.
    void SetExtractCtrl(CQVXExtractCtrl* extractor) { m_pExtractCtrl = extractor; }

private:
    int IsCancelled();

    int m_bSetError = 0;
    CQVXExtractCtrl* m_pExtractCtrl = nullptr;
};
