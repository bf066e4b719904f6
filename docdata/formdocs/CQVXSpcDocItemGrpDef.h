// The base of the item-group definition documents: the owned group elements.
#pragma once

#include <memory>
#include <vector>

#include "docdata/formdocs/CQVXSpcDocItemGrpCom.h"
#include "docdata/formdocs/CQVXSpcFormDocData.h"

class CQVXSpcDocItemGrpDef : public CQVXSpcFormDocData {
    QVX_DECLARE_SERIAL(CQVXSpcDocItemGrpDef, CQVXSpcFormDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocItemGrpDef();
    ~CQVXSpcDocItemGrpDef() override;

    void Serialize(platform::archive::Archive& ar) override;
    // Stored only with at least one group.
    int IsSaved() const override { return Elements.empty() ? 0 : 1; }

    std::vector<std::unique_ptr<CQVXSpcDocItemGrpCom>> Elements;

protected:
    // One element of the class per group record; a memory shortage raises
    // the memory exception without adding the group.
    template <class Element>
    void AddGroups(const CQVXItemGroupInfoArray& groups) {
        try {
            for (int i = 0; i < groups.GetSize(); ++i) {
                auto element = std::make_unique<Element>();
                if (const tagQVXITEMGROUPINFO* r = groups.GetAt(i)) element->Copy(*r);
                Elements.push_back(std::move(element));
            }
        } catch (const std::bad_alloc&) {
            throw platform::MemoryException();
        }
    }
    // The group table (layout 30); withComment: the name cell also holds
    // the name text (screens and print forms).
    int WriteGroupTable(CQVXOutputProc* writer, bool withComment) const;
};
