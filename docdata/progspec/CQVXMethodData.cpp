// One method of a class and its archive form.
#include "docdata/progspec/CQVXMethodData.h"

CQVXMethodData::CQVXMethodData() = default;
CQVXMethodData::~CQVXMethodData() = default;

void CQVXMethodData::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeFields(ar, m_strMethodName, m_strFileName, m_strMethodInfo, m_strCommentMethodName);
}
