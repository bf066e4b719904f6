// Parsing the picker's command line.
#include "apps/syspick/CQVSYSPICKCmdLineInfo.h"

#include <cstring>

#include "platform/text/sjis.h"

// Sets the caller's flag from each parameter in turn, clearing it first: "-Tp x" ends at 0, "x
// /tpabc" at 1. Only two characters count, in either case; without arguments the flag keeps its
// value.
void CQVSYSPICKCmdLineInfo::ParseParam(const char* pszParam, bool bFlag, bool /*bLast*/) {
    m_bStartedByMain = 0;
    if (bFlag && pszParam && std::strlen(pszParam) >= 2 &&
        platform::text::EqualsNoCase(std::string_view(pszParam, 2), "Tp"))
        m_bStartedByMain = 1;
}

void CQVSYSPICKCmdLineInfo::ParseCommandLine(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool bFlag = !arg.empty() && (arg[0] == '-' || arg[0] == '/');
        ParseParam(bFlag ? arg.c_str() + 1 : arg.c_str(), bFlag, i + 1 == args.size());
    }
}
