// The sample application's system: the default system that every new
// system starts from, readied for unattended documentation runs.
#pragma once

#include <string>

class CQVXSysManage;

// Fills a fresh tree: the default system with the id, the name the
// documents' headers show, a Linux platform and the folder as the work
// folder of the runs.
void QVXMakeSampleSystem(CQVXSysManage& sys, const std::string& id, const std::string& name,
                         const std::string& folder);
