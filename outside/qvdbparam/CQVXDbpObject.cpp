// Error code of the database definition objects.
#include "CQVXDbpObject.h"

int CQVXDbpObject::Ok() const {
    m_dwErrorCode = QVX_DBP_OK;
    return 1;
}

int CQVXDbpObject::Fail(uint32_t code) const {
    m_dwErrorCode = code;
    return 0;
}
