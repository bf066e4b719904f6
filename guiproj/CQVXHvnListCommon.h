// Definition objects filed under names: the name map that owns them, the
// filing list (newest first) and "!" paths into nested objects.
#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

#include "platform/archive/runtime_class.h"

class CQVXHvnCommon;

class CQVXHvnListCommon : public platform::archive::Object {
public:
    CQVXHvnListCommon() = default;
    ~CQVXHvnListCommon() override;
    CQVXHvnListCommon(const CQVXHvnListCommon&) = delete;
    CQVXHvnListCommon& operator=(const CQVXHvnListCommon&) = delete;

    // FALSE for a null object; the object is entered under the name (an
    // object filed before under that name stays in the filing list) and
    // put at the head of the filing list.
    int SetAt(const char* name, CQVXHvnCommon* object);
    // Enters the object in the name map only; the object it displaces is
    // deleted unless the filing list still holds it.
    void SetMapAt(const std::string& name, CQVXHvnCommon* object);
    // "A!B!C": A here, B in A's children, C in B's children; null when a
    // name is missing.
    CQVXHvnCommon* ListSearchHvnCommon(const char* path) const;
    // Deletes every object filed (each once) and empties the list.
    void ListInit();

    std::map<std::string, CQVXHvnCommon*> m_mapHvnCommon;
    std::list<CQVXHvnCommon*> m_lstHvnCommon;
    std::string m_strLastName;

private:
    bool Holds(const CQVXHvnCommon* object) const;
};

// Walks that the document side makes over the reader's lists, found by
// argument lookup beside the classes.
// The objects of the list, each once, in the name map's order.
std::vector<const CQVXHvnCommon*> QVXHvnEntries(const CQVXHvnListCommon& list);
// 1 for a common script with the flag set, else 0.
int QVXHvnPBFlg(const CQVXHvnCommon* entry);
// The event procedures of a form, control or menu; 0 for other objects.
int QVXHvnEventCount(const CQVXHvnCommon* object);
// The objects filed below the entry, or null without an entry.
const CQVXHvnListCommon* QVXHvnChildren(const CQVXHvnCommon* entry);
