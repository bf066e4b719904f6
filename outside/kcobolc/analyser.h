// One whole analysis: source -> tokens -> facts, with diagnostics.
#pragma once

#include <string>
#include <string_view>

#include "outside/kcobolc/compile_options.h"
#include "outside/kcobolc/sai_model.h"
#include "outside/kcobolc/token.h"

namespace outside::kcobolc {

class Analyser {
public:
    // Analyses the source named by the options (or the given bytes when
    // text is not null); the facts go to data, the messages to diags (and
    // to data's diagnostics).
    static void Run(const CompileOptions& options, SaiData& data, Diagnostics& diags,
                    const std::string* text = nullptr);
    // "file(line): W message" lines for the diagnostics.
    static std::string FormatDiagnostics(const SaiData& data, const Diagnostics& diags);
    // The same for the diagnostics a .sai holds (without warnings when errorsOnly).
    static std::string FormatDiagnostics(const SaiData& data, bool errorsOnly = false);
    // Number of errors (severity E or S) a .sai holds: it was analysed with errors when not 0.
    static size_t ErrorCount(const SaiData& data);
};

}  // namespace outside::kcobolc
