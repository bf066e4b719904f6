// One copy library member to be copied into the generated copy program.
#pragma once

#include <string>

class CQVXExpandItem {
public:
    CQVXExpandItem(std::string member, std::string folder, std::string record, std::string clause)
        : m_strMember(std::move(member)),
          m_strFolder(std::move(folder)),
          m_strRecord(std::move(record)),
          m_strClause(std::move(clause)) {}
    virtual ~CQVXExpandItem() = default;

    std::string m_strMember;  // file name without its extension
    std::string m_strFolder;
    std::string m_strRecord;  // record name, may be empty
    std::string m_strClause;  // library clause and replacing text, may be empty
};
