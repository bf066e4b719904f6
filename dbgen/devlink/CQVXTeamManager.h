// The team development environment of a team target list: its environment,
// team header and product names.
#pragma once

#include <string>
#include <vector>

class CQVXTeamManager {
public:
    virtual ~CQVXTeamManager() = default;

    std::vector<std::string> m_Names;  // line 4 and every product named with "$"
    std::string m_strName;             // line 4
    std::string m_strHeader;           // line 3: the team header
    std::string m_strEnvironment;      // line 2: the environment
};
