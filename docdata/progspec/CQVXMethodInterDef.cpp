// One method interface and its archive form.
#include "docdata/progspec/CQVXMethodInterDef.h"

CQVXMethodInterDef::CQVXMethodInterDef() = default;

CQVXMethodInterDef::~CQVXMethodInterDef() {
    FlexComment.Free();
}

void CQVXMethodInterDef::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeFields(ar, m_strMethodName, m_strMethodSrcName, m_byMethodType, m_strMethodInfo,
                       m_strCommentMethodName);
    FlexComment.Serialize(ar);
    QVXSerializeList(ar, ParamList);
    QVXSerializeList(ar, ReturnList);
}
