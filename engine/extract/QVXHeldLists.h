// Result lists of the analysis library that must outlive the loop that got
// them (records taken from them are still in use); given back at the end.
#pragma once

#include <utility>
#include <vector>

#include "foundation/apiload/CQVXCobolAPI.h"

class QVXHeldLists {
public:
    explicit QVXHeldLists(CQVXCobolAPI* api) : m_pApi(api) {}
    ~QVXHeldLists() {
        for (auto it = m_Lists.rbegin(); it != m_Lists.rend(); ++it)
            m_pApi->KTADeleteInterface(it->first, it->second);
    }
    QVXHeldLists(const QVXHeldLists&) = delete;
    QVXHeldLists& operator=(const QVXHeldLists&) = delete;

    void Hold(int kind, void* list) {
        if (list) m_Lists.emplace_back(kind, list);
    }

private:
    CQVXCobolAPI* m_pApi;
    std::vector<std::pair<int, void*>> m_Lists;
};
