// A document set: a named choice of design documents with the subject and
// the design-document settings, one text file beside the active system's
// management file ("<system>_<set>.DSF").
#pragma once

#include <string>
#include <vector>

class CQVXDocumentSetFile {
public:
    CQVXDocumentSetFile();
    virtual ~CQVXDocumentSetFile();

    void SetName(const std::string& name) { m_strName = name; }
    // The set's file; empty when the active system has no file.
    std::string GetFilePath() const;
    // The names of the active system's sets, in the folder's order.
    int GetSetNames(std::vector<std::string>& names) const;
    // 1 when the file was read and is well formed; otherwise 0 and the lists
    // are empty (after "MS_TOP_ERR_0410" or "MS_TOP_ERR_0290").
    int Read(std::vector<std::string>& documents, std::vector<std::string>& keys,
             std::vector<std::string>& values, int& subject) const;
    // 1 when written whole; otherwise the earlier file stays (after
    // "MS_TOP_ERR_0410").
    int Write(const std::vector<std::string>& documents, const std::vector<std::string>& keys,
              const std::vector<std::string>& values, int subject) const;
    // 1 when the stored set differs from the given one; 0 when it is the
    // same or cannot be read.
    int IsChanged(const std::vector<std::string>& documents, const std::vector<std::string>& keys,
                  const std::vector<std::string>& values, int subject) const;

private:
    std::string m_strName;
};
