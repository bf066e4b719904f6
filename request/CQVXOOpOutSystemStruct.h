// A node of a request's system structure (system, subsystem or process):
// name, level, source folders, keywords and the nodes below it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/common/CQVXStringArray.h"
#include "request/CQVXOOpKeywordArray.h"

class CQVXOOpOutSystemStructArray;

class CQVXOOpOutSystemStruct : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXOOpOutSystemStruct, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOutSystemStruct();
    CQVXOOpOutSystemStruct(const CQVXOOpOutSystemStruct& other);
    CQVXOOpOutSystemStruct& operator=(const CQVXOOpOutSystemStruct& other);
    ~CQVXOOpOutSystemStruct() override;

    void Initialize();
    // Name, level, folders and keywords; with withChildren also the subtree.
    void CopyData(const CQVXOOpOutSystemStruct& source, int withChildren);

    uint8_t GetStructKind() const { return m_byStructKind; }
    void SetStructKind(uint8_t v) { m_byStructKind = v; }
    std::string GetName() const { return m_strName; }
    void SetName(const std::string& s) { m_strName = s; }

    const CQVXStringArray& GetFolder() const { return m_folders; }
    // Invalid-argument exception outside 0..count-1.
    std::string GetFolder(int i) const;
    int GetFolderCount() const { return m_folders.GetSize(); }
    void SetFolder(const CQVXStringArray& folders) { m_folders = folders; }
    void AddFolder(const std::string& folder) { m_folders.Add(folder); }
    // 1 when a stored folder, its trailing separator trimmed, equals folder
    // (case ignored); folder itself is not trimmed.
    int FindFolder(const std::string& folder) const;

    const CQVXOOpKeywordArray& GetKeywords() const { return m_keywords; }
    void SetKeywords(const CQVXOOpKeywordArray& k) { m_keywords = k; }

    const CQVXOOpOutSystemStructArray& GetChild() const { return *m_children; }
    const CQVXOOpOutSystemStruct& GetChild(int i) const;
    CQVXOOpOutSystemStruct* GetChildObject(int i) const;
    int GetChildCount() const;
    int AddChild(const CQVXOOpOutSystemStruct& node);
    int AddChild(const CQVXOOpOutSystemStructArray& list);
    int SetChild(const CQVXOOpOutSystemStruct& node);
    int SetChild(const CQVXOOpOutSystemStructArray& list);
    void RemoveAtChild(int i);
    void RemoveChild();

    bool operator==(const CQVXOOpOutSystemStruct& other) const;

    void Serialize(platform::archive::Archive& ar) override;

private:
    uint8_t m_byStructKind = 0;
    std::string m_strName;
    CQVXStringArray m_folders;
    CQVXOOpKeywordArray m_keywords;
    std::unique_ptr<CQVXOOpOutSystemStructArray> m_children;
};
