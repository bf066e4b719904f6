// The base of the item definition documents: the owned item elements.
#pragma once

#include <memory>
#include <vector>

#include "docdata/formdocs/CQVXSpcDocItemCom.h"
#include "docdata/formdocs/CQVXSpcFormDocData.h"

class CQVXSpcDocItemDef : public CQVXSpcFormDocData {
    QVX_DECLARE_SERIAL(CQVXSpcDocItemDef, CQVXSpcFormDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocItemDef();
    ~CQVXSpcDocItemDef() override;

    void Serialize(platform::archive::Archive& ar) override;
    // Stored only with at least one item.
    int IsSaved() const override { return Elements.empty() ? 0 : 1; }

    // The name of the item at the index; a bad index raises the
    // invalid-argument exception, as SetAliasName does.
    std::string GetItemName(int index) const;
    void SetAliasName(int index, const char* alias);

    std::vector<std::unique_ptr<CQVXSpcDocItemCom>> Elements;

protected:
    // Appends a new element of the class filled by copy(element); a memory
    // shortage raises the memory exception and adds nothing, so that the
    // document is never stored short of an item.
    template <class Element, class Fill>
    void AddElement(Fill copy) {
        try {
            auto element = std::make_unique<Element>();
            copy(*element);
            Elements.push_back(std::move(element));
        } catch (const std::bad_alloc&) {
            throw platform::MemoryException();
        }
    }
    CQVXSpcDocItemCom& At(int index) const;

    // Cells shared by the summary tables.
    enum Kind { kindDisp, kindForms, kindQuillets };
    static std::string LevelCell(const CQVXSpcDocItemCom& e);
    // The name with its name text (screens, print forms) or its alias.
    static std::string NameCell(const CQVXSpcDocItemCom& e, Kind kind);
    static std::string PositionCell(const CQVXSpcDocItemCom& e);
    static std::string AttributeCell(const CQVXSpcDocItemCom& e, Kind kind);
    static std::string RepeatCell(const CQVXSpcDocItemCom& e);
};
