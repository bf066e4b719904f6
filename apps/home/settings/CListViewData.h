// A row of the program's list controls (the settings sheets): three text
// columns, empty when made.
#pragma once

#include <string>

class CListViewData {
public:
    CListViewData() = default;
    virtual ~CListViewData() = default;

    std::string m_strColumn1;
    std::string m_strColumn2;
    std::string m_strColumn3;
};
