// The overflow of one notes area A: the texts that moved into notes area B.
#pragma once

#include <memory>
#include <vector>

#include "reclayout/CQVXNotesAreaString.h"

class CQVXNotesAreaAData {
public:
    virtual ~CQVXNotesAreaAData() = default;
    void Add(std::unique_ptr<CQVXNotesAreaString> text) { m_list.push_back(std::move(text)); }
    const std::vector<std::unique_ptr<CQVXNotesAreaString>>& GetList() const { return m_list; }

private:
    std::vector<std::unique_ptr<CQVXNotesAreaString>> m_list;
};
