// Grammar descriptions: the Description key of the "_Environment" section.
#include "comment/grammar/FlxInfo.h"

#include <cerrno>
#include <cstring>

#include "comment/grammar/FlxGrammarFile.h"
#include "platform/inifile/inifile.h"
#include "platform/text/sjis.h"

// Reads or writes just the description of a grammar file, checking extension and access first and
// returning 1 or 0. A failed check in Load leaves FileName and Description as they were.
int FlxInfo::Load(const char* path, FlxError* err) {
    FlxError local;
    FlxError& e = err ? *err : local;
    e.SetError(0, "");
    const std::string file = path ? path : "";
    if (!FlxHasGrammarExtension(file)) return e.SetError(1000, file), 0;
    if (int code = FlxOpenForReading(file)) return e.SetError(code, file), 0;
    FileName = file;
    Description =
        platform::inifile::GetPrivateProfileString("_Environment", "Description", "", file.c_str(), 4096);
    return 1;
}

int FlxInfo::Save(const char* path, FlxError* err) {
    FlxError local;
    FlxError& e = err ? *err : local;
    e.SetError(0, "");
    const std::string file = path ? path : "";
    if (!FlxHasGrammarExtension(file)) return e.SetError(1000, file), 0;
    if (int code = FlxOpenForWriting(file)) return e.SetError(code, file), 0;
    // The name is taken over once the file opens, so it stays set even if the write below fails.
    FileName = file;
    const std::string value = "\"" + Description + "\"";
    if (!platform::inifile::WritePrivateProfileString("_Environment", "Description", value.c_str(),
                                                      file.c_str())) {
        // A full disk or an exhausted quota gives 1005, any other write failure 1006.
        e.SetError(errno == ENOSPC || errno == EDQUOT ? 1005 : 1006, file);
        return 0;
    }
    return 1;
}

void FlxInfo::GetDescription(char* buffer, int size) const {
    if (!buffer || size <= 0) return;
    // One byte is kept for the terminator. With three double-byte characters and size 6, five
    // bytes are allowed, four are copied and the terminator goes to index 4.
    std::string cut = platform::text::TruncateBytes(Description, static_cast<size_t>(size - 1));
    std::memcpy(buffer, cut.data(), cut.size());
    buffer[cut.size()] = '\0';
}
