// payroll-forms: writes the sample's screen and print-form definitions from
// their descriptions, at build time.
// usage: payroll-forms OUTPUT-FOLDER DESCRIPTION...
// Screens become NAME.smd, print forms NAME.pmd, NAME being the form's name.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/fs/native_name.h"
#include "samples/payroll/forms/FormDefinitionWriter.h"

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    if (argc < 3) {
        std::cerr << "usage: payroll-forms OUTPUT-FOLDER DESCRIPTION...\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(platform::fs::NativePath(argv[1]), ec);
    int failed = 0;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(platform::fs::NativePath(argv[i]), std::ios::binary);
        if (!in) {
            std::cerr << argv[i] << ": cannot read\n";
            ++failed;
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        try {
            auto form = payroll_forms::FormDescription::Parse(text.str());
            std::string file = form.Name() + (form.IsPrint() ? ".pmd" : ".smd");
            payroll_forms::FormDefinitionWriter::Write(form, (folder / file).string());
        } catch (const payroll_forms::DescriptionError& e) {
            std::cerr << argv[i] << ": " << e.what() << "\n";
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
