// The rows of a list document: appended one by one, every setter writing
// into the last row appended, never reordered or removed.
#pragma once

#include <new>
#include <vector>

#include "platform/except/exceptions.h"

template <class Row>
class QVXListRows {
public:
    // Appends a row of empty texts, zero numbers and empty arrays; 1. Memory
    // exhaustion raises the framework's memory exception.
    int Add() {
        try {
            m_rows.emplace_back();
        } catch (const std::bad_alloc&) {
            throw platform::MemoryException();
        }
        return 1;
    }
    // The current row, or null while there is none.
    Row* Last() { return m_rows.empty() ? nullptr : &m_rows.back(); }
    int IsEmpty() const { return m_rows.empty() ? 1 : 0; }
    std::vector<Row>& Rows() { return m_rows; }
    const std::vector<Row>& Rows() const { return m_rows; }

private:
    std::vector<Row> m_rows;
};
