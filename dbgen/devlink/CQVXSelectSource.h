// What a target list selected: its kind and the project and team objects of
// the interface that read it.
#pragma once

#include <string>
#include <vector>

class CQVXProjectManager;
class CQVXTeamManager;

class CQVXSelectSource {
public:
    virtual ~CQVXSelectSource() = default;

    CQVXTeamManager* m_pTeamManager = nullptr;        // not owned
    CQVXProjectManager* m_pProjectManager = nullptr;  // not owned
    std::vector<std::string> m_Sources;
    char m_chListKind = 0;  // the kind of the target list ('e', '1' to '5', ...)
};
