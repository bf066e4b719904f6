// Parameters of qvgrammar: first the grammar file, then the source file.
#include "apps/grammar/CFlxPrmAnalyze.h"

void CFlxPrmAnalyze::ParseParam(const std::string& param, bool /*flag*/, bool /*last*/) {
    if (m_nParamCount == 0)
        m_strGrammarFile = param;
    else if (m_strSourceFile.empty())
        m_strSourceFile = param;
    ++m_nParamCount;
}

void CFlxPrmAnalyze::ParseCommandLine(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Only "-" marks a flag here: "/" begins every absolute path.
        const bool flag = !a.empty() && a[0] == '-';
        ParseParam(flag ? a.substr(1) : a, flag, i + 1 == args.size());
    }
}
