// Output settings of one document kind: title keyword, keywords, template;
// the base of the settings of the thirteen document families.
#pragma once

#include <cstdint>
#include <string>

#include "request/CQVXOOpKeywordArray.h"

class CQVXOOpOutDocInf : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXOOpOutDocInf, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOutDocInf() = default;
    CQVXOOpOutDocInf(const CQVXOOpOutDocInf&) = default;
    CQVXOOpOutDocInf& operator=(const CQVXOOpOutDocInf&) = default;

    const CQVXOOpKeyword& GetTitleKeyword() const { return m_titleKeyword; }
    void SetTitleKeyword(const CQVXOOpKeyword& k) { m_titleKeyword = k; }
    // The title is the title keyword's value.
    std::string GetTitlename() const { return m_titleKeyword.GetKeywordValue(); }
    const CQVXOOpKeywordArray& GetKeywords() const { return m_keywords; }
    CQVXOOpKeywordArray* GetKeywordsObject() { return &m_keywords; }
    void SetKeywords(const CQVXOOpKeywordArray& k) { m_keywords = k; }
    std::string GetTemplate() const { return m_strTemplate; }
    void SetTemplate(const std::string& s) { m_strTemplate = s; }
    int32_t IsCustom() const { return m_nCustom == 1 ? 1 : 0; }
    void SetCustom(int32_t v) { m_nCustom = v; }
    int32_t GetTemplateType() const { return m_nTemplateType; }
    void SetTemplateType(int32_t v) { m_nTemplateType = v; }

    bool operator==(const CQVXOOpOutDocInf& other) const;

    // Both take the other object as one of this object's own class; a
    // derived kind copies and compares its base part, then its own fields.
    virtual void CopyItem(const CQVXOOpOutDocInf* source);
    virtual bool CompareItem(const CQVXOOpOutDocInf& other) const;

    // Schema 2; 1 lacks the custom flag and template type.
    void Serialize(platform::archive::Archive& ar) override;

protected:
    // What a derived kind writes after its own fields: the class tag of this
    // base, then the base part.
    void SerializeBase(platform::archive::Archive& ar);

    // CopyItem and CompareItem of a derived kind T: a source of kind T is
    // copied whole (another one gives only its base part); only another T
    // can compare equal.
    template <class T>
    static void CopyItemOf(T& self, const CQVXOOpOutDocInf* source) {
        const auto* s = dynamic_cast<const T*>(source);
        if (!s) {
            self.CQVXOOpOutDocInf::CopyItem(source);
            return;
        }
        if (s != &self) self = *s;
    }
    template <class T>
    static bool CompareItemOf(const T& self, const CQVXOOpOutDocInf& other) {
        const auto* o = dynamic_cast<const T*>(&other);
        return o && self == *o;
    }

private:
    CQVXOOpKeyword m_titleKeyword;
    CQVXOOpKeywordArray m_keywords;
    std::string m_strTemplate;
    int32_t m_nCustom = 0;
    int32_t m_nTemplateType = 1;
};
