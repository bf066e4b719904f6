// The line reader of a form's procedure file: script markers, their
// attributes, and the byte positions of the scripts they delimit.
#pragma once

#include <cstdio>
#include <list>
#include <string>

class CQVXHvnListCommon;
class CQVXHvnCommonScriptDef;
class CQVXHvnEventDef;
class CQVXHvnCustomDef;

class CQVXHvnPrc {
public:
    // attributes: the caller's list that receives the attributes of a marker.
    explicit CQVXHvnPrc(std::list<std::string>* attributes) : m_pAttributes(attributes) {}
    virtual ~CQVXHvnPrc();
    CQVXHvnPrc(const CQVXHvnPrc&) = delete;
    CQVXHvnPrc& operator=(const CQVXHvnPrc&) = delete;

    // One line of at most 259 bytes (a longer one comes in pieces) and the
    // position where it starts; false at the end of the file.
    static bool ReadLine(std::FILE* file, std::string& line, long& start);
    // A comment line (column 7 "*") holding "</SCRIPT>".
    static bool IsScriptEnd(const std::string& line);

    void SetScriptList(CQVXHvnListCommon* list);
    void SplitAttributes(const std::string& text);
    static bool SplitKeyValue(const std::string& attribute, std::string& key, std::string& value);
    static long FindScriptEnd(std::FILE* file);
    static bool IsIdentificationDivision(const std::string& text);
    static bool IsEndProgram(const std::string& text, const std::string& programName);

    void ReadCommonScriptSection(std::FILE* file, long start);
    bool ReadCommonScriptBlock(std::FILE* file, CQVXHvnCommonScriptDef* script, const std::string& name,
                               long markerPos);
    bool ReadEventBlock(std::FILE* file, CQVXHvnEventDef* event, const std::string& control, long markerPos);
    bool ReadCustomMethodBlock(std::FILE* file, CQVXHvnCustomDef* member, const std::string& name,
                               long markerPos);

private:
    std::list<std::string>* m_pAttributes;
    CQVXHvnListCommon* m_pScriptList = nullptr;
};
