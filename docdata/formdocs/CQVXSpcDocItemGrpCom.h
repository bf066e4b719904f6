// The item-group elements of the item-group definition documents: one group
// and the names of its items.
#pragma once

#include <string>
#include <vector>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/formctrl/QVXFormRecords.h"
#include "platform/archive/archive.h"

// Holds one item group as archivable text and derives three element classes from it, one for each
// kind of definition document. AddGroups in the document base creates elements of the derived
// class, fills them through Copy and hands them to the document's owning array. WriteGroupTable
// later reads them through this base type.
class CQVXSpcDocItemGrpCom : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXSpcDocItemGrpCom, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocItemGrpCom();
    ~CQVXSpcDocItemGrpCom() override;
    void Serialize(platform::archive::Archive& ar) override;
    // AddGroups skips this call when a record is missing, so such an element stays in the array
    // with empty texts.
    void Copy(const tagQVXITEMGROUPINFO& r);

    std::string GroupName;
    std::string GroupComment;
    // Kept as separate names; WriteGroupTable joins them, so A and B print as "A, B".
    std::vector<std::string> GroupItems;
    std::string GroupNote;
};

// The derived classes add no data; what sets them apart is their own serial class and version.
#define QVX_ITEMGRP_ELEMENT(Class)                                                                 \
    class Class : public CQVXSpcDocItemGrpCom {                                                    \
        QVX_DECLARE_SERIAL(Class, CQVXSpcDocItemGrpCom, 1 | platform::archive::VERSIONABLE_SCHEMA) \
        QVX_DOCDATA_VERSION()                                                                      \
                                                                                                   \
    public:                                                                                        \
        Class();                                                                                   \
        ~Class() override;                                                                         \
        void Serialize(platform::archive::Archive& ar) override;                                   \
    };

QVX_ITEMGRP_ELEMENT(CQVXSpcDocItemGrpComDisp)
QVX_ITEMGRP_ELEMENT(CQVXSpcDocItemGrpComForms)
QVX_ITEMGRP_ELEMENT(CQVXSpcDocItemGrpComQuillets)
#undef QVX_ITEMGRP_ELEMENT
