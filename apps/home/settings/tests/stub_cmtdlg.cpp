// Stand-in comment dialog library of the keyword import tests: the export
// entry answers what the test set and keeps the block and the keywords it
// was given; the description entry answers "stub", and fails for "BAD.CRF".
#include <cstring>
#include <string>

#include "commentui/qvcmtdlg.h"
#include "request/CQVXOOpKeywordArray.h"

namespace {
// The test's side and the export entry share these four: QvTestSetExport writes the result and the
// answer, QVXExportCommentRuleFile fills the seed and the block. They keep their values between
// calls, so a test sets its answer before the export runs.
int g_result = 0;
CQVXOOpKeywordArray g_answer;
CQVXOOpKeywordArray g_seed;
tagQVXDLGPARAM g_block;
}  // namespace

extern "C" {
// A null answer stands for an empty keyword array, so keywords from an earlier setting do not
// linger.
__attribute__((visibility("default"))) void QvTestSetExport(int result, const CQVXOOpKeywordArray* answer) {
    g_result = result;
    g_answer = answer ? *answer : CQVXOOpKeywordArray();
}
// The pointer leads to the live array, which the next accepted export overwrites.
__attribute__((visibility("default"))) const CQVXOOpKeywordArray* QvTestSeed() {
    return &g_seed;
}
__attribute__((visibility("default"))) const tagQVXDLGPARAM* QvTestBlock() {
    return &g_block;
}

__attribute__((visibility("default"))) int QVXExportCommentRuleFile(tagQVXDLGPARAM* block,
                                                                    const CQVXOOpKeywordArray* in,
                                                                    CQVXOOpKeywordArray* out,
                                                                    QVXHelpProc help, QVXMessageProc) {
    // The check comes before the state is touched: a call refused with -1 leaves the seed and
    // block of the last accepted one.
    if (!block || !in || !out || !help) return -1;
    std::memcpy(&g_block, block, sizeof g_block);
    g_seed = *in;
    *out = g_answer;
    // The answer is handed out whatever the result is, so a test can pair an error code with
    // keywords.
    return g_result;
}
__attribute__((visibility("default"))) int QVXGetDescriptionCommentRuleFile(tagQVXDLGPARAM* block,
                                                                            std::string* description,
                                                                            QVXHelpProc, QVXMessageProc) {
    if (!block || !description) return -1;
    const std::string path = block->szPathA;
    // The size test keeps the subtraction from wrapping on short paths. The tail must match in
    // case: "/x/BAD.CRF" gives -2, "/x/bad.crf" gets the description.
    if (path.size() >= 7 && path.compare(path.size() - 7, 7, "BAD.CRF") == 0) return -2;
    *description = "stub";
    return 0;
}
// This entry and the ones below refuse every call with -1 and leave their arguments alone.
__attribute__((visibility("default"))) int QVXCommentRuleFileEdit(tagQVXDLGPARAM*, QVXHelpProc,
                                                                  QVXMessageProc) {
    return -1;
}
__attribute__((visibility("default"))) int QVXCommentRuleFileSet(tagQVXDLGPARAM*, QVXHelpProc,
                                                                 QVXMessageProc) {
    return -1;
}
__attribute__((visibility("default"))) int QVXItemdicEnviroment(tagQVXDLGPARAM*, QVXHelpProc,
                                                                QVXMessageProc) {
    return -1;
}
__attribute__((visibility("default"))) int QVXItemdicFile(tagQVXDLGPARAM*, void**, QVXHelpProc,
                                                          QVXMessageProc) {
    return -1;
}
__attribute__((visibility("default"))) int QVXItemdicSet(tagQVXDLGPARAM*, void**, QVXHelpProc,
                                                         QVXMessageProc) {
    return -1;
}
__attribute__((visibility("default"))) int QVXItemdicConvertRule(tagQVXDLGPARAM*, CQVXOOpConvertJPInf*,
                                                                 QVXHelpProc, QVXMessageProc) {
    return -1;
}
}
