// Runs the front end over one source.
#include "outside/kcobolc/analyser.h"

#include "outside/kcobolc/data_layout.h"
#include "outside/kcobolc/parser.h"
#include "outside/kcobolc/preprocessor.h"

namespace outside::kcobolc {

// The .sai holds the reference formats in the codes of the library's header.
static_assert(static_cast<int>(RefFormat::Fixed) == KTA_SRF_FIXED &&
              static_cast<int>(RefFormat::Variable) == KTA_SRF_VARIABLE &&
              static_cast<int>(RefFormat::Free) == KTA_SRF_FREE);

// Fills data from scratch, so a SaiData that is used again keeps nothing of its last run. The
// source format and copy format are stored as the library's own codes, which the assertion above
// ties to RefFormat.
void Analyser::Run(const CompileOptions& options, SaiData& data, Diagnostics& diags,
                   const std::string* text) {
    data = SaiData{};
    data.sourcePath = options.source;
    data.sourceFormat = static_cast<uint8_t>(options.sourceFormat);
    data.copyFormat = static_cast<uint8_t>(options.copyFormat);
    data.encode = options.encode;
    Preprocessor pre(options.search, options.sourceFormat, options.copyFormat, diags);
    TokenList tokens = text ? pre.runText(options.source, *text) : pre.run(options.source);
    // These are stored even when the parser is not run, because a diagnostic names its file by an
    // index into copies.
    data.copies = pre.copies();
    data.sourceLines = pre.sourceLines();
    // A severe message so far leaves data without parsed facts. Errors from the parser itself do
    // not stop the layout.
    if (!diags.hasSevere()) {
        Parser parser(tokens, data, diags, options.linkage);
        parser.parse();
        DataLayout::Compute(data);
    }
    // Copied last, so that the messages of the parser are among them.
    data.diagnostics.clear();
    data.diagnostics.reserve(diags.list().size());
    for (const auto& d : diags.list())
        data.diagnostics.push_back({static_cast<uint8_t>(d.severity), d.place, d.message});
}

namespace {

// place.copy counts from 1, with 0 for the source itself: copy 2 reads copies[1]. An index past
// the list falls back to the source path.
std::string FormatOne(const SaiData& data, char severity, const SaiPlace& place, const std::string& message) {
    std::string file = place.copy == 0 || place.copy > data.copies.size() ? data.sourcePath
                                                                          : data.copies[place.copy - 1].path;
    // A copy without a path is shown by its text name.
    if (file.empty() && place.copy && place.copy <= data.copies.size())
        file = data.copies[place.copy - 1].textName;
    return file + "(" + std::to_string(place.line) + "): " + severity + " " + message + "\n";
}

}  // namespace

std::string Analyser::FormatDiagnostics(const SaiData& data, const Diagnostics& diags) {
    std::string out;
    for (const auto& d : diags.list()) out += FormatOne(data, d.severity, d.place, d.message);
    return out;
}

std::string Analyser::FormatDiagnostics(const SaiData& data, bool errorsOnly) {
    std::string out;
    for (const auto& d : data.diagnostics)
        if (!errorsOnly || d.severity != 'W')
            out += FormatOne(data, static_cast<char>(d.severity), d.place, d.message);
    return out;
}

size_t Analyser::ErrorCount(const SaiData& data) {
    size_t n = 0;
    // The comparison adds 1 for every severity other than W.
    for (const auto& d : data.diagnostics) n += d.severity != 'W';
    return n;
}

}  // namespace outside::kcobolc
