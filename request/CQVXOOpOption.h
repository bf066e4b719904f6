// One document output request: what the wizards of the document work program
// fill and the extraction engine reads through CQVXRefOption.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/common/CQVXErrorInf.h"
#include "request/CQVXOOpCommentInf.h"
#include "request/CQVXOOpCommonInf.h"
#include "request/CQVXOOpConvertJPInf.h"
#include "request/CQVXOOpDocTableMap.h"
#include "request/CQVXOOpExtractInf.h"
#include "request/CQVXOOpOutputInf.h"

class CQVXOOpOption : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXOOpOption, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOption() = default;
    CQVXOOpOption(const CQVXOOpOption&) = default;
    CQVXOOpOption& operator=(const CQVXOOpOption&) = default;

    const CQVXOOpCommonInf& GetCommonInf() const { return m_commonInf; }
    const CQVXOOpDocTableMap& GetDocTableMap() const { return m_docTableMap; }
    const CQVXOOpExtractInf& GetExtractInf() const { return m_extractInf; }
    const CQVXOOpOutputInf& GetOutputInf() const { return m_outputInf; }
    const CQVXOOpCommentInf& GetCommentInf() const { return m_commentInf; }
    const CQVXOOpConvertJPInf& GetConvertJPInf() const { return m_convertJPInf; }
    const CQVXErrorInf& GetErrorInf() const { return m_errorInf; }

    CQVXOOpCommonInf* GetCommonInfObject() { return &m_commonInf; }
    CQVXOOpDocTableMap* GetDocTableMapObject() { return &m_docTableMap; }
    CQVXOOpExtractInf* GetExtractInfObject() { return &m_extractInf; }
    CQVXOOpOutputInf* GetOutputInfObject() { return &m_outputInf; }
    CQVXOOpCommentInf* GetCommentInfObject() { return &m_commentInf; }
    CQVXOOpConvertJPInf* GetConvertJPInfObject() { return &m_convertJPInf; }

    void SetCommonInf(const CQVXOOpCommonInf& v) { m_commonInf = v; }
    void SetDocTableMap(const CQVXOOpDocTableMap& v) { m_docTableMap = v; }
    void SetExtractInf(const CQVXOOpExtractInf& v) { m_extractInf = v; }
    void SetOutputInf(const CQVXOOpOutputInf& v) { m_outputInf = v; }
    void SetCommentInf(const CQVXOOpCommentInf& v) { m_commentInf = v; }
    void SetConvertJPInf(const CQVXOOpConvertJPInf& v) { m_convertJPInf = v; }
    void SetErrorInf(const CQVXErrorInf& v) { m_errorInf = v; }

    // Document names that were too long for the file system, as a run
    // shortened them: the name it would have had and the name written. Kept
    // for the caller's log, like the error record never written.
    void AddShortenedName(const std::string& original, const std::string& written) {
        m_shortenedNames.emplace_back(original, written);
    }
    const std::vector<std::pair<std::string, std::string>>& GetShortenedNames() const {
        return m_shortenedNames;
    }
    void ClearShortenedNames() { m_shortenedNames.clear(); }

    // Trees too deep for one chart, drawn in continued charts: the program
    // or class they belong to, their depth and the levels a chart draws,
    // kept for the caller's log.
    struct ContinuedTree {
        std::string name;
        int depth = 0;
        int chartLevels = 0;
    };
    void AddContinuedTree(const ContinuedTree& tree) { m_continuedTrees.push_back(tree); }
    const std::vector<ContinuedTree>& GetContinuedTrees() const { return m_continuedTrees; }
    void ClearContinuedTrees() { m_continuedTrees.clear(); }

    // Inputs that could not be read (a damaged definition): the file and
    // what is wrong with it, for the caller's log; the run documented the
    // others.
    void AddUnreadInput(const std::string& path, const std::string& reason) {
        m_unreadInputs.emplace_back(path, reason);
    }
    const std::vector<std::pair<std::string, std::string>>& GetUnreadInputs() const { return m_unreadInputs; }
    void ClearUnreadInputs() { m_unreadInputs.clear(); }

    // Documents not written because their name is taken by what is no
    // document (a link, a folder, a FIFO): the file and the system's error
    // number, for the caller's log; the run wrote the others.
    void AddUnwrittenDocument(const std::string& path, int osError) {
        m_unwrittenDocuments.emplace_back(path, osError);
    }
    const std::vector<std::pair<std::string, int>>& GetUnwrittenDocuments() const {
        return m_unwrittenDocuments;
    }
    void ClearUnwrittenDocuments() { m_unwrittenDocuments.clear(); }

    // Parts 1 to 6; the error record plays no part.
    bool operator==(const CQVXOOpOption& other) const;

    // Schema 3; 1 holds parts 1 to 4, 2 parts 1 to 5. The error record is
    // never written.
    void Serialize(platform::archive::Archive& ar) override;

private:
    CQVXOOpCommonInf m_commonInf;
    CQVXOOpDocTableMap m_docTableMap;
    CQVXOOpExtractInf m_extractInf;
    CQVXOOpOutputInf m_outputInf;
    CQVXOOpCommentInf m_commentInf;
    CQVXOOpConvertJPInf m_convertJPInf;
    CQVXErrorInf m_errorInf;
    std::vector<std::pair<std::string, std::string>> m_shortenedNames;
    std::vector<ContinuedTree> m_continuedTrees;
    std::vector<std::pair<std::string, std::string>> m_unreadInputs;
    std::vector<std::pair<std::string, int>> m_unwrittenDocuments;
};
