// The update-time files beside the system management file ("_P.RMF" for
// programs and classes, "_C.RMF" for copy libraries): per target its file
// name, folder and the last-write time it had at its last output.
#pragma once

#include <string>
#include <vector>

class CQVXResourceManegementFile {
public:
    // The time of a target never output.
    static const char* const kNeverOutput;

    CQVXResourceManegementFile();
    virtual ~CQVXResourceManegementFile();

    // Subject 1 programs and classes, 2 copy libraries.
    std::string GetFilePath(int subject);
    // FALSE, without a message, when the file does not exist.
    int Read(int subject, std::vector<std::string>& lines);
    // FALSE when a line lacks a field; the three arrays are empty then.
    int ParseLines(const std::vector<std::string>& lines, std::vector<std::string>& paths,
                   std::vector<std::string>& times, std::vector<std::string>& flags);
    // With flags, the targets marked "1" take their current last-write time
    // (also into times); without, the times stay.
    int BuildLines(std::vector<std::string>& lines, const std::vector<std::string>& paths,
                   std::vector<std::string>& times, const std::vector<std::string>* flags);
    int Write(int subject, const std::vector<std::string>& lines);
};
