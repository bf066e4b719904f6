// qvdump [--raw] [--class NAME] FILE: prints the object tree of an archive
// file (texts in UTF-8; --raw keeps their Shift-JIS bytes).
#include <iostream>
#include <string>

#include "platform/except/exceptions.h"
#include "platform/fs/input.h"
#include "platform/fs/native_name.h"
#include "platform/text/console.h"
#include "platform/text/sjis.h"
#include "tools/qvdump/DumpPrinter.h"

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    platform::text::TakeRawOption(argc, argv);
    std::string className;
    int first = 1;
    if (argc == 4 && std::string(argv[1]) == "--class") {
        className = argv[2];
        first = 3;
    }
    if (argc != first + 1) {
        std::cerr << "usage: qvdump [--raw] [--class NAME] FILE\n"
                     "  NAME: the root's class when the file starts with its body\n"
                     "  (CQVXDocuments for print control files, CQVXOOpOption for requests;\n"
                     "  document objects, .qvo, are known by their document number)\n";
        return 2;
    }
    const char* path = argv[first];
    // Print control files hold the document record without a class entry.
    const std::string p(path);
    if (className.empty() && p.size() > 4 && platform::text::EqualsNoCase(p.substr(p.size() - 4), ".PMF"))
        className = "CQVXDocuments";
    // Intermediate document objects are known by the number they hold.
    const bool document =
        className.empty() && p.size() > 4 && platform::text::EqualsNoCase(p.substr(p.size() - 4), ".qvo");
    std::string why;
    if (!platform::fs::CheckInputFile(path, platform::fs::kDefaultInputLimit, &why)) {
        std::cerr << "qvdump: " << path << ": cannot read: " << why << '\n';
        return 1;
    }
    try {
        if (document) {
            className = qvdump::DocumentClassOf(path);
            if (className.empty()) {
                std::cerr << "qvdump: " << path << ": not a document object of a known kind\n";
                return 1;
            }
        }
        auto root = qvdump::ReadRootObject(path, className);
        qvdump::Printer printer(std::cout);
        printer.Root(*root);
    } catch (const platform::Exception& e) {
        std::cerr << "qvdump: " << path << ": " << platform::text::Console(e.what()) << '\n';
        return 1;
    }
    return 0;
}
