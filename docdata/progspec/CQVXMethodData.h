// One method of a class, as the class definition document lists it.
#pragma once

#include <string>

#include "docdata/base/QVXDocArchive.h"
#include "platform/archive/archive.h"

class CQVXMethodData : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXMethodData, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXMethodData();
    ~CQVXMethodData() override;

    void Serialize(platform::archive::Archive& ar) override;

    std::string GetMethodName() const { return m_strMethodName; }
    void SetMethodName(const std::string& s) { m_strMethodName = s; }
    std::string GetFileName() const { return m_strFileName; }
    void SetFileName(const std::string& s) { m_strFileName = s; }
    std::string GetMethodInfo() const { return m_strMethodInfo; }
    void SetMethodInfo(const std::string& s) { m_strMethodInfo = s; }
    std::string GetCommentMethodName() const { return m_strCommentMethodName; }
    void SetCommentMethodName(const std::string& s) { m_strCommentMethodName = s; }

private:
    std::string m_strMethodName;
    std::string m_strFileName;
    std::string m_strMethodInfo;
    std::string m_strCommentMethodName;
};
