// The dependency-collection job: lists the sources and copy files of an
// analysis database in its comment resource list.
#pragma once

#include <memory>
#include <string>

#include "apps/workers/CQVXThread.h"

class CQVXCobolAPI;

class CQVXThreadDepend : public CQVXThread {
public:
    CQVXThreadDepend();
    ~CQVXThreadDepend() override;

    int Run(const std::string& database, const std::string& log, const std::string& list, int flags);
    // The stop event Run waits for; empty: the document work program's.
    void SetStopEventName(const std::string& name) { m_strStopEventName = name; }

private:
    int Collect(int flags);
    int CountModules();
    int CollectResources(int flags);
    int CloseAndFree(int result);

    std::string m_strDatabase;
    std::string m_strLog;
    std::string m_strList;
    std::string m_strStopEventName;
    std::unique_ptr<CQVXCobolAPI> m_pCobolAPI;
};
