// Command line of the grammar editor: the grammar file to write and the
// grammar file to load from.
#pragma once

#include <string>
#include <vector>

class CFlxPrmAnalyze {
public:
    // Every parameter, flags included (their "-" already dropped).
    void ParseParam(const std::string& param, bool flag, bool last);
    // Splits the arguments as the framework does and hands each to ParseParam.
    void ParseCommandLine(const std::vector<std::string>& args);
    // At most two parameters and a grammar file.
    bool IsValid() const { return m_nParamCount <= 2 && !m_strGrammarFile.empty(); }

    int m_nParamCount = 0;
    std::string m_strGrammarFile;
    std::string m_strSourceFile;
};
