// The rows of a list document: appended one by one, every setter writing
// into the last row appended, never reordered or removed.
#pragma once

#include <new>
#include <string>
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
    // Sets a field of the current row; nothing while there is none.
    template <class T, class V>
    void Set(T Row::*field, const V& value) {
        if (Row* row = Last()) row->*field = value;
    }
    // Appends to an array field of the current row.
    template <class T>
    void Append(std::vector<T> Row::*field, const T& value) {
        if (Row* row = Last()) (row->*field).push_back(value);
    }
    // A comment entry of the current row (rows with comment columns).
    void AddComment(const std::string& name, const std::string& text) {
        if (Row* row = Last()) {
            row->CommentNames.push_back(name);
            row->CommentTexts.push_back(text);
        }
    }
    // 1 when a row holds the key in that field; an empty key is never found.
    int Contains(std::string Row::*field, const std::string& key) const {
        if (key.empty()) return 0;
        for (const Row& row : m_rows)
            if (row.*field == key) return 1;
        return 0;
    }
    int IsEmpty() const { return m_rows.empty() ? 1 : 0; }
    std::vector<Row>& Rows() { return m_rows; }
    const std::vector<Row>& Rows() const { return m_rows; }

private:
    std::vector<Row> m_rows;
};
