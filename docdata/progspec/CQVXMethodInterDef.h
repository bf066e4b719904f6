// The interface of one method: its kind, its USING parameters, its
// RETURNING item and its analysed comment.
#pragma once

#include <cstdint>
#include <string>

#include "comment/flexcomment/CQVXFlexComment.h"
#include "docdata/progspec/CQVXDataItem.h"
#include "docdata/progspec/QVXProgList.h"

class CQVXMethodInterDef : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXMethodInterDef, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    // MethodType bit of a FACTORY method; clear for an OBJECT method.
    static constexpr uint8_t kFactory = KTA_METHOD_FACTORY;

    CQVXMethodInterDef();
    ~CQVXMethodInterDef() override;

    void Serialize(platform::archive::Archive& ar) override;

    std::string GetMethodName() const { return m_strMethodName; }
    void SetMethodName(const std::string& s) { m_strMethodName = s; }
    std::string GetMethodSrcName() const { return m_strMethodSrcName; }
    void SetMethodSrcName(const std::string& s) { m_strMethodSrcName = s; }
    uint8_t GetMethodType() const { return m_byMethodType; }
    void SetMethodType(uint8_t v) { m_byMethodType = v; }
    std::string GetMethodInfo() const { return m_strMethodInfo; }
    void SetMethodInfo(const std::string& s) { m_strMethodInfo = s; }
    std::string GetCommentMethodName() const { return m_strCommentMethodName; }
    void SetCommentMethodName(const std::string& s) { m_strCommentMethodName = s; }

    QVXObjectList<CQVXDataItem> ParamList;
    QVXObjectList<CQVXDataItem> ReturnList;
    CQVXFlexComment FlexComment;

private:
    std::string m_strMethodName;
    std::string m_strMethodSrcName;
    uint8_t m_byMethodType = 0;
    std::string m_strMethodInfo;
    std::string m_strCommentMethodName;
};
