// flxparse [--raw] GRAMMAR TEXTFILE: loads a grammar file (its root keyword is
// the one named by its "<root>._DocType" section), analyses the CP932 text file
// and prints the result tree in UTF-8 (--raw keeps the Shift-JIS bytes).
#include <cstdio>
#include <string>

#include "comment/grammar/FlxDocument.h"
#include "comment/grammar/FlxPattern.h"
#include "platform/fs/files.h"
#include "platform/fs/input.h"
#include "platform/fs/native_name.h"
#include "platform/inifile/inifile.h"
#include "platform/text/console.h"
#include "platform/text/sjis.h"

namespace txt = platform::text;

namespace {

// Control characters shown visibly so that each item stays on one line.
std::string Visible(const std::string& cp932) {
    std::string out;
    // The loop runs over what txt::Console returns, not over the CP932 input. Only CR, LF and tab
    // are rewritten; backslashes and other control characters pass through this loop unchanged.
    for (char c : txt::Console(cp932)) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

// Walks the tree depth first, parent before children. A node with a value prints that value, a
// node without one prints its offset and length, and an item with no Data prints only its name.
void Print(FlxTreeItem* item, int depth) {
    auto* n = static_cast<FlxDocumentNode*>(item->Data);
    // "%*s" with an empty string pads to depth * 2 columns, so the root starts at column 0 and its
    // grandchildren at column 4.
    std::printf("%*s%s", depth * 2, "", Visible(item->Text).c_str());
    if (n && n->HasValue)
        std::printf(" = \"%s\"\n", Visible(n->Value).c_str());
    else if (n)
        std::printf(" [offset %d, length %d]\n", n->Offset, n->Length);
    else
        std::printf("\n");
    for (FlxTreeItem* c : item->Children) Print(c, depth + 1);
}

// A null section name asks for all section names, returned as one string with NULs between them.
// The first match wins, so "[Doc._DocType]" gives "Doc". With no match the result is empty, and
// main still passes it to Load, which reports the error.
std::string RootName(const char* grammar) {
    const std::string names =
        platform::inifile::GetPrivateProfileString(nullptr, nullptr, "", grammar, 65536);
    const std::string suffix = "._DocType";
    for (size_t pos = 0; pos < names.size();) {
        size_t end = names.find('\0', pos);
        // For a last name without a NUL, end is npos; the count is then larger than the remainder
        // and substr takes all that is left.
        std::string name = names.substr(pos, end - pos);
        // The strict comparison keeps the subtraction from wrapping and skips a section named just
        // "._DocType", so a match never yields an empty root.
        if (name.size() > suffix.size() &&
            txt::EqualsNoCase(name.substr(name.size() - suffix.size()), suffix))
            return name.substr(0, name.size() - suffix.size());
        pos = end == std::string::npos ? names.size() : end + 1;
    }
    return {};
}

void Report(const FlxError& err) {
    std::string msg = FlxErrorMessage(err.Code);
    size_t at = msg.find("%1");
    // Only the first "%1" is filled in, and a message without it is printed as it stands.
    if (at != std::string::npos) msg.replace(at, 2, err.Text);
    std::fprintf(stderr, "flxparse: %d %s\n", err.Code, Visible(msg).c_str());
}

}  // namespace

// Exits with 2 for wrong usage, unreadable input or a failed load or analysis, and with 0 once
// analysis has succeeded, even if warnings were reported.
int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    // Runs before the count check, which expects just the program name and the two files to be
    // left.
    txt::TakeRawOption(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: flxparse [--raw] GRAMMAR TEXTFILE\n");
        return 2;
    }
    std::string text, why;
    if (!platform::fs::ReadInputFile(argv[2], text, platform::fs::kDefaultInputLimit, &why)) {
        std::fprintf(stderr, "flxparse: %s: cannot read: %s\n", argv[2], why.c_str());
        return 2;
    }
    // A missing grammar is the grammar reader's own error.
    if (platform::fs::Exists(argv[1]) &&
        !platform::fs::CheckInputFile(argv[1], platform::fs::kDefaultInputLimit, &why)) {
        std::fprintf(stderr, "flxparse: %s: cannot read: %s\n", argv[1], why.c_str());
        return 2;
    }

    FlxPattern pattern;
    FlxError err;
    const std::string root = RootName(argv[1]);
    if (!pattern.Load(argv[1], root.c_str(), &err)) {
        Report(err);
        return 2;
    }
    // A load can succeed and still leave a code, such as 2000 for a root without ElementType. That
    // is a warning: it goes to stderr and the analysis goes on.
    if (err.Code != 0) Report(err);
    FlxDocument* doc = pattern.Analyze(text.c_str(), &err);
    if (!doc) {
        Report(err);
        return 2;
    }
    if (err.Code != 0) Report(err);
    if (FlxTreeItem* r = doc->GetTree()->GetRoot()) Print(r, 0);
    // The tree is reached through doc, so printing has to come before Free and delete. Whatever
    // Free puts in err is not reported.
    doc->Free(&err);
    delete doc;
    return 0;
}
