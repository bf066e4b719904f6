// The item-group elements and their archive forms.
#include "docdata/formdocs/CQVXSpcDocItemGrpCom.h"

#include "platform/archive/collections.h"

// Holds an item group as a name, a comment, a note and a list of member names, filled from a group
// record and stored in an archive. The three derived elements add only a version step of their own
// after the base part.
CQVXSpcDocItemGrpCom::CQVXSpcDocItemGrpCom() = default;
CQVXSpcDocItemGrpCom::~CQVXSpcDocItemGrpCom() = default;

void CQVXSpcDocItemGrpCom::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
    QVXSerializeFields(ar, GroupName, GroupComment, GroupNote);
    platform::archive::SerializeStringArray(ar, GroupItems);
}

void CQVXSpcDocItemGrpCom::Copy(const tagQVXITEMGROUPINFO& r) {
    GroupName = r.groupName;
    GroupComment = r.groupComment;
    // Members are appended while name and comment are replaced: copying A, B and then C leaves A,
    // B, C.
    GroupItems.insert(GroupItems.end(), r.members.begin(), r.members.end());
}

// Defines constructor, destructor and Serialize for one derived element.
#define QVX_ITEMGRP_ELEMENT_IMPL(Class)                        \
    Class::Class() = default;                                  \
    Class::~Class() = default;                                 \
    void Class::Serialize(platform::archive::Archive& ar) {    \
        CQVXSpcDocItemGrpCom::Serialize(ar);                   \
        QVXSerializeVersion(ar, *this, {1}, ar.GetFileName()); \
    }

QVX_ITEMGRP_ELEMENT_IMPL(CQVXSpcDocItemGrpComDisp)
QVX_ITEMGRP_ELEMENT_IMPL(CQVXSpcDocItemGrpComForms)
QVX_ITEMGRP_ELEMENT_IMPL(CQVXSpcDocItemGrpComQuillets)
