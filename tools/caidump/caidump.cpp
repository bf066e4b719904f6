// caidump [--raw] FILE.cai: prints the records of a comment file, one a line:
// line number, kind in hexadecimal, what the kind means, and the text in
// UTF-8 (--raw keeps its Shift-JIS bytes).
#include <cstdio>
#include <string>
#include <vector>

#include "outside/qvcmtapi/cai_file.h"
#include "platform/fs/native_name.h"
#include "platform/text/console.h"

namespace {

// Prints a comment file as a listing, one line for each record. ReadCaiFile fills the whole record
// list before anything is printed, so a refused file leaves standard output empty and sends its
// message to standard error. Meaning then names each kind from a table of marks and the low four
// bits. The exit code is 64 for wrong usage, 66 for an unreadable file and 65 for a wrong format.
std::string Meaning(unsigned kind) {
    static const struct {
        unsigned mark;
        const char* name;
    } kMarks[] = {{0x10100, "IDENTIFICATION DIVISION"},
                  {0x10200, "ENVIRONMENT DIVISION"},
                  {0x10400, "DATA DIVISION"},
                  {0x10800, "PROCEDURE DIVISION"},
                  {0x20100, "PROGRAM-ID"},
                  {0x20200, "CLASS-ID"},
                  {0x21000, "METHOD-ID"},
                  {0x20400, "FACTORY"},
                  {0x20800, "OBJECT"},
                  {0x40100, "END PROGRAM"},
                  {0x40200, "END CLASS"},
                  {0x41000, "END METHOD"},
                  {0x40400, "END FACTORY"},
                  {0x40800, "END OBJECT"}};
    std::string s;
    // Without its low four bits the kind must equal a mark exactly: 0x21004 gives 0x21000,
    // METHOD-ID.
    for (const auto& m : kMarks)
        if ((kind & ~0xFu) == m.mark) s = m.name;
    if ((kind & 0xFu) == 2) s += s.empty() ? "comment line" : " + comment line";
    // The low bits are compared as a number, not bit by bit, so 0xA adds nothing.
    if ((kind & 0xFu) == 4) s += s.empty() ? "inline comment" : " + inline comment";
    return s.empty() ? "?" : s;
}

}  // namespace

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    // Must come before the count, which allows for the file name alone.
    platform::text::TakeRawOption(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: caidump [--raw] FILE.cai\n");
        return 64;
    }
    std::vector<outside::qvcmtapi::CaiRecord> records;
    std::string why;
    switch (outside::qvcmtapi::ReadCaiFile(argv[1], records, nullptr, &why)) {
        case outside::qvcmtapi::CaiStatus::ok: break;
        case outside::qvcmtapi::CaiStatus::open:
            std::fprintf(stderr, "caidump: cannot read %s: %s\n", argv[1], why.c_str());
            return 66;
        case outside::qvcmtapi::CaiStatus::format:
            std::fprintf(stderr, "caidump: %s is not a comment file\n", argv[1]);
            return 65;
    }
    std::printf("%zu records\n", records.size());
    for (const auto& r : records)
        std::printf("%6lld %08x %-32s |%s|\n", r.line, r.kind, Meaning(r.kind).c_str(),
                    platform::text::Console(r.text).c_str());
    return 0;
}
