// One text column of a flexible-comment line.
#pragma once

#include <cstdint>
#include <string>

#include "platform/archive/archive.h"

class CQVXFlexCommentColumn : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXFlexCommentColumn, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXFlexCommentColumn() = default;
    explicit CQVXFlexCommentColumn(const char* text) : m_strText(text ? text : "") {}

    std::string GetString() const { return m_strText; }

    static uint32_t QVXGetVersion() { return 1; }
    static uint32_t QVXReadVersion(platform::archive::Archive& ar) { return ar.ReadDWord(); }
    static void QVXWriteVersion(platform::archive::Archive& ar) { ar << QVXGetVersion(); }

    void Serialize(platform::archive::Archive& ar) override;
    void AssertValid() const {}

private:
    std::string m_strText;
};
