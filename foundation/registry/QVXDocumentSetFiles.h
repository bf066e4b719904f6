// The document set files of a system: "<base>_<set>.DSF" beside its
// management file "<base>.smf". Another registered system whose id continues
// the base with "_" (A_B beside A) matches the same pattern; its files are
// left to it.
#pragma once

#include <string>
#include <vector>

struct QVXDocumentSetFileName {
    std::string path;  // the file
    std::string name;  // the set's name
};

// The sets beside smfPath in the folder's order, leaving out those of the
// other registered systems.
std::vector<QVXDocumentSetFileName> QVXFindDocumentSets(const std::string& smfPath);
// The same, against the given management files of the other systems.
std::vector<QVXDocumentSetFileName> QVXFindDocumentSets(const std::string& smfPath,
                                                        const std::vector<std::string>& otherSmfPaths);

// The system whose set the file of setName beside smfPath would count as
// (the base of its management file: A_B for the set "B_X" of A), so that the
// set would never be listed for its own system; empty when none.
std::string QVXDocumentSetNameOwner(const std::string& smfPath, const std::string& setName);
std::string QVXDocumentSetNameOwner(const std::string& smfPath, const std::string& setName,
                                    const std::vector<std::string>& otherSmfPaths);
