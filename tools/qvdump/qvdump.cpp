// qvdump FILE: prints the object tree of an archive file.
#include <iostream>

#include "platform/except/exceptions.h"
#include "tools/qvdump/DumpPrinter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: qvdump FILE\n";
        return 2;
    }
    try {
        auto root = qvdump::ReadRootObject(argv[1]);
        qvdump::Printer printer(std::cout);
        printer.Root(*root);
    } catch (const platform::Exception& e) {
        std::cerr << "qvdump: " << argv[1] << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}
