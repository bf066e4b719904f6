// One output run's work with the document work program: the target list
// files, the temporary analysis database built by a child run and given the
// applied item dictionary, the comment extraction in this program, the run
// settings and the document output by a second child run, and the clean-up.
#pragma once

#include <string>
#include <vector>

class CQVXOutputDocument {
public:
    // Run results beside the child's exit code.
    static constexpr int kNotStarted = -999;
    static constexpr int kNoChildRun = -888;

    CQVXOutputDocument();
    virtual ~CQVXOutputDocument();
    CQVXOutputDocument(const CQVXOutputDocument&) = delete;
    CQVXOutputDocument& operator=(const CQVXOutputDocument&) = delete;

    // A new "~ti" list in the temporary folder: "e", then the paths whose
    // mark is "1". Kind 0 programs, 1 copy libraries. Empty on failure.
    std::string WriteSourceListFile(int kind, const std::vector<std::string>& paths,
                                    const std::vector<std::string>& marks);
    // Subject 1 programs, 2 copy libraries; 9 when the system cannot be
    // opened or the user's temporary folder cannot be had.
    int BuildDatabase(int subject, const std::string& listFile);
    int ApplyItemDictionary();
    // "QVHOME_DBM/<id>_QVHOME.dbm" in the user's own temporary folder;
    // empty when that folder cannot be had.
    void GetTemporaryDatabasePath();
    // 0 done, 2 cancelled, 9 failed.
    int ExtractComments();
    static std::string GetRuleInfoPath(const std::string& database);
    // Kind 1 design, 2 lists, 3 investigation, 4 design in delivery format.
    int OutputDocuments(int kind, const std::string& listFile);
    int WriteRunSettings();
    int DeleteTemporaryFiles();
    int DeleteTemporaryDatabase();

    // The 42 run settings as WriteRunSettings writes them, in order.
    static std::vector<std::pair<std::string, std::string>> BuildRunSettings();

    std::string m_strPreviousDatabase;
    std::string m_strTemporaryDatabase;

private:
    // The document work program with the mode and the list; the run result.
    int RunChild(const char* mode, const std::string& listFile);
};
