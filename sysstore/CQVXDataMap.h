// A system's document definition map: categories, documents, keywords,
// templates and one type-link tree per category.
#pragma once

#include <string>

#include "sysstore/CQVXDataLink.h"
#include "sysstore/CQVXDocCategory.h"
#include "sysstore/CQVXDocKeyword.h"
#include "sysstore/CQVXDocument.h"
#include "sysstore/CQVXTemplate.h"

// Owns a system's categories, documents, keywords, templates and type-link trees, and offers keyed
// access to them. Methods returning int give a status, with zero for success, while lookups return
// a pointer into the map's own storage. Such pointers must not be deleted by the caller and end
// with the entry they refer to. The divert methods take a category because they change both the
// document map and that category's tree.
class CQVXDataMap : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXDataMap, CQVXSmfObject, 4020 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXDataMap() = default;
    CQVXDataMap(const CQVXDataMap& other);
    CQVXDataMap& operator=(const CQVXDataMap& other);

    // The key of a category's type-link root: "設計書", "一覧表", "調査用資料"
    // for 1, 2, 3; empty for any other category.
    static std::string CategoryKey(unsigned category);

    QVXObMap<CQVXDocCategory>* GetAllDocCategory() {
        Ok();
        return &m_mapCategory;
    }
    // Exposes the live map. Renaming a document through it does not move its entry, so the key
    // would no longer equal the effective name; SetDocument handles that move.
    QVXObMap<CQVXDocument>* GetAllDocument() {
        Ok();
        return &m_mapDocument;
    }
    QVXObMap<CQVXDocKeyword>* GetAllDocKeyword() {
        Ok();
        return &m_mapKeyword;
    }
    QVXObMap<CQVXTemplate>* GetAllTemplate() {
        Ok();
        return &m_mapTemplate;
    }
    QVXObList<CQVXDataLink>* GetAllDocTypeLink() {
        Ok();
        return &m_listTypeLink;
    }

    int AddDocCategory(const CQVXDocCategory* category);
    int AddDocument(const CQVXDocument* document);
    int AddDocKeyword(const CQVXDocKeyword* keyword);
    int AddTemplate(const CQVXTemplate* templ);
    int AddDocTypeLink(const CQVXDataLink* root);

    CQVXDocCategory* GetDocCategory(const std::string& key);
    CQVXDocument* GetDocument(const std::string& key);
    CQVXDocKeyword* GetDocKeyword(const std::string& key);
    CQVXTemplate* GetTemplate(const std::string& key);
    CQVXDocCategory* GetDocCategory(uint32_t no);
    CQVXDocument* GetDocument(uint32_t no);

    int SetDocCategory(const std::string& key, const CQVXDocCategory* category);
    // The document may end up under another key than the one passed, so look it up afterwards by
    // its effective name.
    int SetDocument(const std::string& key, const CQVXDocument* document);
    int SetDocKeyword(const std::string& key, const CQVXDocKeyword* keyword);
    int SetTemplate(const std::string& key, const CQVXTemplate* templ);

    int DelDocCategory(const std::string& key);
    int DelDocument(const std::string& key);
    int DelDocKeyword(const std::string& key);
    int DelTemplate(const std::string& key);

    // Fills out with the map's own documents whose Doc equals name.
    int GetOriginalNameDocument(const std::string& name, std::vector<CQVXDocument*>* out);
    CQVXDocKeyword* GetDocTitleKeyword();
    CQVXDocKeyword* GetDocDateKeyword();
    CQVXDataLink* GetDocTypeLink(unsigned char category);
    // Joins the template name to folder2 when the document's template flag is set, else to
    // folder1.
    std::string GetDocTemplatePath(const std::string& doc, const std::string& folder1,
                                   const std::string& folder2);

    // User copies of documents and their type-link nodes.
    int AddDivertDoc(unsigned char category, const std::string& name, const CQVXDataLink* node);
    // Node supplies the new name and User value; name is the document's current key.
    int ChangeDivertDoc(unsigned char category, const std::string& name, const CQVXDataLink* node);
    int DelDivertDoc(unsigned char category, const std::string& name);

    // Takes no schema.
    void Serialize(platform::archive::Archive& ar) override;

private:
    QVXObMap<CQVXDocCategory> m_mapCategory;
    QVXObMap<CQVXDocument> m_mapDocument;
    QVXObMap<CQVXDocKeyword> m_mapKeyword;
    QVXObMap<CQVXTemplate> m_mapTemplate;
    // A list rather than a map: roots are found by comparing their Key with CategoryKey, and the
    // groups are each root's direct children.
    QVXObList<CQVXDataLink> m_listTypeLink;
};
