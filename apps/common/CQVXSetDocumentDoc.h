// One document offered by the selection page: checked state, name and the
// document number of its link.
#pragma once

#include <string>

class CQVXSetDocumentDoc {
public:
    CQVXSetDocumentDoc() = default;
    virtual ~CQVXSetDocumentDoc() = default;

    int m_bChecked = 0;
    std::string m_strName;
    int m_nNumber = 0;
};
