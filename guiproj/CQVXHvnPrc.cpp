// The procedure file reader: lines as raw bytes with their positions,
// script markers and their attributes, and the blocks they delimit.
#include "guiproj/CQVXHvnPrc.h"

#include <cstring>
#include <memory>
#include <vector>

#include "guiproj/CQVXHvnCommonScriptDef.h"
#include "guiproj/CQVXHvnCustomDef.h"
#include "guiproj/CQVXHvnEventDef.h"
#include "guiproj/CQVXHvnListCommon.h"

namespace {

// Reads a procedure file line by line and records scripts as byte ranges instead of copying their
// text. The caller's attribute list is shared state: SplitAttributes fills it from a marker, and
// the block readers then take their values from it, skipping the first entry. They expect the file
// to stand just behind the marker line, because the script's start is taken from the current
// position. FindScriptEnd supplies the end, while ReadCommonScriptSection finds several programs
// in one section by their COBOL division lines.
constexpr size_t kLineBuffer = 260;  // 259 bytes and the terminator
// Longest attribute, key, value or program name kept; further characters are not stored.
constexpr size_t kMaxText = 259;

// The full stop separates like a space and empty pieces are dropped, so "IDENTIFICATION DIVISION."
// gives exactly two tokens.
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    for (char c : text) {
        if (c == ' ' || c == '.' || c == '\t' || c == '\n' || c == '\r') {
            if (!current.empty()) out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

// A token shorter than the prefix fails and a longer one passes: "DIVISIONS" starts with
// "DIVISION".
bool StartsWith(const std::string& token, const std::string& prefix) {
    return token.compare(0, prefix.size(), prefix) == 0;
}

// The program text of a line: from column 8 on.
std::string ProgramText(const std::string& line) {
    return line.size() > 7 ? line.substr(7) : std::string();
}

bool IsComment(const std::string& line) {
    // Index 6 is column 7; a shorter line is no comment.
    return line.size() > 6 && line[6] == '*';
}

}  // namespace

CQVXHvnPrc::~CQVXHvnPrc() {
    // The list belongs to the caller and is only emptied here, so it must outlive the reader.
    if (m_pAttributes) m_pAttributes->clear();
}

bool CQVXHvnPrc::ReadLine(std::FILE* file, std::string& line, long& start) {
    // The position is taken before reading; at the end of the file start is still set while line
    // keeps its old content.
    start = std::ftell(file);
    char buffer[kLineBuffer];
    if (!std::fgets(buffer, sizeof buffer, file)) return false;
    // A NUL byte inside the line ends it as the reader sees it.
    line.assign(buffer, std::strlen(buffer));
    return true;
}

bool CQVXHvnPrc::IsScriptEnd(const std::string& line) {
    return IsComment(line) && line.find("</SCRIPT>") != std::string::npos;
}

void CQVXHvnPrc::SetScriptList(CQVXHvnListCommon* list) {
    // Null detaches the list, after which ReadCommonScriptSection returns at once.
    m_pScriptList = list;
    if (m_pScriptList) m_pScriptList->ListInit();
}

// Cuts at commas up to the first ">" and drops all spaces, even inside quotes: A, EVENT="X"> gives
// the entries A and EVENT="X". Two commas in a row leave an empty entry, which keeps the positions
// of the others.
void CQVXHvnPrc::SplitAttributes(const std::string& text) {
    if (!m_pAttributes) return;
    m_pAttributes->clear();
    std::string current;
    for (char c : text) {
        if (c == ' ') continue;
        if (c == ',') {
            m_pAttributes->push_back(current);
            current.clear();
        } else if (c == '>') {
            if (!current.empty()) m_pAttributes->push_back(current);
            return;
        } else if (current.size() < kMaxText) {
            current += c;
        }
    }
}

// True only once the second quote is reached: TYPE="AA" gives TYPE and AA, and TYPE="" succeeds
// with an empty value. On false, key and value may be partly filled.
bool CQVXHvnPrc::SplitKeyValue(const std::string& attribute, std::string& key, std::string& value) {
    key.clear();
    value.clear();
    bool equals = false;
    int quotes = 0;
    for (char c : attribute) {
        if (c == ' ') continue;
        if (!equals) {
            if (c == '=') {
                equals = true;
            } else if (key.size() < kMaxText) {
                key += c;
            }
            continue;
        }
        if (c == '"') {
            if (++quotes == 2) return true;
            continue;
        }
        if (value.size() < kMaxText) value += c;
    }
    return false;
}

// Returns where the end marker's line begins, so the marker is outside the script, and leaves the
// file behind that line. Without a marker, the end of the file closes the script.
long CQVXHvnPrc::FindScriptEnd(std::FILE* file) {
    std::string line;
    long start = 0;
    while (ReadLine(file, line, start))
        if (IsScriptEnd(line)) return start;
    return std::ftell(file);
}

bool CQVXHvnPrc::IsIdentificationDivision(const std::string& text) {
    std::vector<std::string> t = Tokens(text);
    return t.size() == 2 && StartsWith(t[0], "IDENTIFICATION") && StartsWith(t[1], "DIVISION");
}

bool CQVXHvnPrc::IsEndProgram(const std::string& text, const std::string& programName) {
    std::vector<std::string> t = Tokens(text);
    return t.size() == 3 && StartsWith(t[0], "END") && StartsWith(t[1], "PROGRAM") &&
           StartsWith(t[2], programName);
}

// Goes through the section as a small state machine: the division line opens a program, PROGRAM-ID
// names it, and the matching END PROGRAM files it. A program still open at the end marker or the
// end of the file is not filed. start is only tested for -1; reading begins at the current
// position.
void CQVXHvnPrc::ReadCommonScriptSection(std::FILE* file, long start) {
    if (start == -1 || !m_pScriptList) return;
    std::string program, line;
    bool open = false;
    long programStart = 0, pos = 0;
    while (ReadLine(file, line, pos)) {
        if (IsComment(line)) {
            if (line.find("</SCRIPT>") != std::string::npos) return;
            // Comment lines never open, name or close a program.
            continue;
        }
        std::string text = ProgramText(line);
        if (IsIdentificationDivision(text)) {
            open = true;
            programStart = pos;
        } else if (IsEndProgram(text, program)) {
            if (open) {
                auto script = std::make_unique<CQVXHvnCommonScriptDef>();
                script->SetCommonScriptName(program.c_str());
                script->SetListStartPos(programStart);
                // The range stops before the END PROGRAM line.
                script->SetListEndPos(pos);
                script->SetPBFlg(0);
                m_pScriptList->SetMapAt(program, script.release());
                open = false;
            }
        } else if (text.find("PROGRAM-ID") != std::string::npos) {
            // In "PROGRAM-ID. MAIN01." the stop is at 10 and the name begins at 12, giving MAIN01.
            // Without a stop the line is ignored and the earlier name stays.
            size_t dot = text.find('.');
            if (dot == std::string::npos) continue;
            size_t from = text.find_first_not_of(' ', dot + 1);
            program.clear();
            // The name ends at a "." or a space, and at the end of the line.
            for (size_t i = from; i != std::string::npos && i < text.size(); ++i) {
                char c = text[i];
                if (c == '.' || c == ' ' || c == '\r' || c == '\n' || program.size() >= kMaxText) break;
                program += c;
            }
        }
    }
}

// The script is changed only after both positions are known, so a false return leaves it as it
// was.
bool CQVXHvnPrc::ReadCommonScriptBlock(std::FILE* file, CQVXHvnCommonScriptDef* script,
                                       const std::string& name, long markerPos) {
    if (markerPos == -1 || !script || !m_pAttributes || m_pAttributes->empty()) return false;
    std::string from;
    for (auto it = std::next(m_pAttributes->begin()); it != m_pAttributes->end(); ++it) {
        std::string key, value;
        // A malformed attribute ends the scan; values found before it still count.
        if (!SplitKeyValue(*it, key, value)) break;
        if (key == "FROM") from = value;
    }
    long start = std::ftell(file);
    long end = FindScriptEnd(file);
    if (start == -1 || end == -1) return false;
    script->SetCommonScriptName(name.c_str());
    // The flag is 1 for FROM="AA" and 0 for another value or none.
    script->SetPBFlg(from == "AA" ? 1 : 0);
    script->SetListStartPos(start);
    script->SetListEndPos(end);
    return true;
}

bool CQVXHvnPrc::ReadEventBlock(std::FILE* file, CQVXHvnEventDef* event, const std::string& control,
                                long markerPos) {
    if (markerPos == -1 || !event || !m_pAttributes || m_pAttributes->empty()) return false;
    // An attribute that is absent leaves its string empty, and of a repeated key the last value
    // wins.
    std::string eventName, halName, type;
    for (auto it = std::next(m_pAttributes->begin()); it != m_pAttributes->end(); ++it) {
        std::string key, value;
        if (!SplitKeyValue(*it, key, value)) break;
        if (key == "EVENT") eventName = value;
        if (key == "HAL-NAME") halName = value;
        if (key == "TYPE") type = value;
    }
    long start = std::ftell(file);
    long end = FindScriptEnd(file);
    if (start == -1 || end == -1) return false;
    event->SetControl(control);
    event->SetEvent(eventName);
    event->SetHalName(halName);
    event->SetTypeString(type);
    event->SetListStartPos(start);
    event->SetListEndPos(end);
    return true;
}

// Unlike the other block readers, it returns true when HAL-NAME is absent or a malformed attribute
// comes first; the member, its name included, is then unchanged and the file has not moved.
bool CQVXHvnPrc::ReadCustomMethodBlock(std::FILE* file, CQVXHvnCustomDef* member, const std::string& name,
                                       long markerPos) {
    if (markerPos == -1 || !member || !m_pAttributes || m_pAttributes->empty()) return false;
    for (auto it = std::next(m_pAttributes->begin()); it != m_pAttributes->end(); ++it) {
        std::string key, value;
        if (!SplitKeyValue(*it, key, value)) return true;
        if (key != "HAL-NAME") continue;
        long start = std::ftell(file);
        long end = FindScriptEnd(file);
        member->SetCustomName(name.c_str());
        member->SetHalName(value);
        member->SetlListStartPos(start);
        member->SetlListEndPos(end);
        return true;
    }
    return true;
}
