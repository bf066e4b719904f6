// The dependency-collection job: lists the sources and copy files of an
// analysis database in its comment resource list.
#pragma once

#include <memory>
#include <string>

#include "apps/filelink/workers/CQVXThread.h"

class CQVXCobolAPI;

class CQVXThreadDepend : public CQVXThread {
public:
    CQVXThreadDepend();
    ~CQVXThreadDepend() override;

    int Run(const std::string& database, const std::string& log, const std::string& list, int flags);

private:
    int Collect(int flags);
    int CountModules();
    int CollectResources(int flags);
    int CloseAndFree(int result);

    std::string m_strDatabase;
    std::string m_strLog;
    std::string m_strList;
    std::unique_ptr<CQVXCobolAPI> m_pCobolAPI;
};
