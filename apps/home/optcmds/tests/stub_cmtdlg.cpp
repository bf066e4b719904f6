// Stand-in comment dialog library for the command tests: every entry keeps
// a copy of the block it was given and the other arguments, then lets the
// test's hook answer (0 when none is set).
#include <cstring>

#include "commentui/qvcmtdlg.h"

namespace {
// Records what the command code hands to the comment dialog library and returns a result that the
// test picks. The library entries all go through Answer, which counts the call, fills one shared
// record and asks the hook; the QvTest functions read that record back. The state is global and
// outlives a single test, so QvTestReset belongs before the code under test and the queries after
// it.
struct Call {
    const char* entry = nullptr;
    tagQVXDLGPARAM block{};
    void* extra = nullptr;
    void* dicModule = nullptr;
    bool callbacks = false;
};
Call g_last;
int g_calls = 0;
int (*g_hook)(const char* entry, tagQVXDLGPARAM* block, void* extra) = nullptr;

int Answer(const char* entry, tagQVXDLGPARAM* block, void* extra, void** module, QVXHelpProc help,
           QVXMessageProc message) {
    ++g_calls;
    g_last.entry = entry;
    // Copied before the hook runs, so the record shows the block as the caller passed it even if
    // the hook changes it. The copy is bytewise and needs a non-null block.
    std::memcpy(&g_last.block, block, sizeof *block);
    g_last.extra = extra;
    // The item dictionary entries pass the address of a module handle; the handle itself is kept,
    // and entries without one record null.
    g_last.dicModule = module ? *module : nullptr;
    g_last.callbacks = help && message;
    return g_hook ? g_hook(entry, block, extra) : 0;
}
}  // namespace

extern "C" {
int QvTestCalls() {
    return g_calls;
}
const char* QvTestLastEntry() {
    // Before the first call the recorded entry is null, so an empty string is returned to keep
    // string comparisons valid.
    return g_calls ? g_last.entry : "";
}
const tagQVXDLGPARAM* QvTestLastBlock() {
    return &g_last.block;
}
void* QvTestLastModule() {
    return g_last.dicModule;
}
int QvTestLastCallbacks() {
    return g_last.callbacks ? 1 : 0;
}
void QvTestReset(int (*hook)(const char*, tagQVXDLGPARAM*, void*)) {
    g_calls = 0;
    g_last = Call();
    g_hook = hook;
}

int QVXCommentRuleFileEdit(tagQVXDLGPARAM* b, QVXHelpProc h, QVXMessageProc m) {
    return Answer("QVXCommentRuleFileEdit", b, nullptr, nullptr, h, m);
}
int QVXCommentRuleFileSet(tagQVXDLGPARAM* b, QVXHelpProc h, QVXMessageProc m) {
    return Answer("QVXCommentRuleFileSet", b, nullptr, nullptr, h, m);
}
int QVXExportCommentRuleFile(tagQVXDLGPARAM* b, const CQVXOOpKeywordArray*, CQVXOOpKeywordArray*,
                             QVXHelpProc h, QVXMessageProc m) {
    return Answer("QVXExportCommentRuleFile", b, nullptr, nullptr, h, m);
}
int QVXGetDescriptionCommentRuleFile(tagQVXDLGPARAM* b, std::string*, QVXHelpProc h, QVXMessageProc m) {
    return Answer("QVXGetDescriptionCommentRuleFile", b, nullptr, nullptr, h, m);
}
int QVXItemdicEnviroment(tagQVXDLGPARAM* b, QVXHelpProc h, QVXMessageProc m) {
    return Answer("QVXItemdicEnviroment", b, nullptr, nullptr, h, m);
}
int QVXItemdicFile(tagQVXDLGPARAM* b, void** d, QVXHelpProc h, QVXMessageProc m) {
    return Answer("QVXItemdicFile", b, nullptr, d, h, m);
}
int QVXItemdicSet(tagQVXDLGPARAM* b, void** d, QVXHelpProc h, QVXMessageProc m) {
    return Answer("QVXItemdicSet", b, nullptr, d, h, m);
}
int QVXItemdicConvertRule(tagQVXDLGPARAM* b, CQVXOOpConvertJPInf* c, QVXHelpProc h, QVXMessageProc m) {
    return Answer("QVXItemdicConvertRule", b, c, nullptr, h, m);
}
}
