// The eight entries of the comment dialog library.
#include <cstring>

#include "comment/flexcomment/CQVXCommentRule.h"
#include "commentui/CQVCMTDLGApp.h"
#include "commentui/CQVXCrfFileDlg.h"
#include "commentui/CQVXCrfSelectDlg.h"
#include "commentui/CQVXCrfSetDlg.h"
#include "commentui/CQVXKeywordSelectDlg.h"
#include "commentui/CQVXOrlConvertRuleDlg.h"
#include "commentui/CQVXOrlEnvironmentDlg.h"
#include "commentui/CQVXOrlFileDlg.h"
#include "commentui/CQVXOrlSetDlg.h"
#include "commentui/QVXCmtDlgCommon.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "request/CQVXOOpConvertJPInf.h"
#include "request/CQVXOOpKeywordArray.h"

using platform::ui::IDCANCEL;
using platform::ui::IDOK;

namespace {

// Zero-terminated field of the block as a string.
template <size_t N>
std::string Field(const char (&field)[N]) {
    // The length is bounded by the field width, so a field filled to its last byte without a
    // terminator yields N characters instead of reading into the next field.
    return std::string(field, strnlen(field, N));
}

// Result into a field, cut to its width less one byte.
template <size_t N>
void PutField(char (&field)[N], const std::string& value) {
    // A 1024-byte field takes at most 1023 bytes of text. Zeroing the whole field first supplies
    // the terminator and removes the tail of a longer earlier value.
    const std::string cut = platform::text::TruncateBytes(value, N - 1);
    std::memset(field, 0, N);
    std::memcpy(field, cut.data(), cut.size());
}

// Stores the host's callbacks in the application object, so it has to succeed before an entry
// creates its dialog. The block and the help callback are required, while a null message callback
// is accepted. On refusal the callbacks stored by an earlier call stay in place.
bool Prologue(const void* block, QVXHelpProc help, QVXMessageProc message) {
    if (!block || !help) return false;
    theApp().m_pfnHelp = help;
    theApp().m_pfnMessage = message;
    return true;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int QVXCommentRuleFileEdit(tagQVXDLGPARAM* block, QVXHelpProc help,
                                                                  QVXMessageProc message) {
    if (!Prologue(block, help, message)) return -1;
    CQVXCrfFileDlg dialog;
    dialog.SetDefaultFolder(Field(block->szPathB));
    dialog.SetUserFolder(Field(block->szUserFolder));
    std::string grammar, source;
    switch (dialog.RunModal()) {
        // A new file is written to the result path but starts from the template's content, so the
        // two paths differ here. Editing uses one path for both.
        case CQVXCrfFileDlg::RESULT_CREATE:
            grammar = dialog.GetResultPath();
            source = dialog.GetTemplatePath();
            break;
        case CQVXCrfFileDlg::RESULT_EDIT: grammar = source = dialog.GetResultPath(); break;
        // Leaving the dialog without a choice is not an error: the entry returns 0 and no editor
        // starts.
        default: return 0;
    }
    if (grammar.empty() || source.empty()) return -1;
    return StartCommentRuleEditor(Field(block->szProductFolder), grammar, source);
}

__attribute__((visibility("default"))) int QVXCommentRuleFileSet(tagQVXDLGPARAM* block, QVXHelpProc help,
                                                                 QVXMessageProc message) {
    if (!Prologue(block, help, message)) return -1;
    CQVXCrfSetDlg dialog;
    dialog.Init(block->nTargetKind, Field(block->szTargetName), Field(block->szPathA), Field(block->szPathB),
                Field(block->szUserFolder));
    const int result = dialog.RunModal();
    // Only OK writes to the block. Cancel gives -3 and any other dialog result -2, with szPathA
    // left as the caller filled it.
    if (result == IDOK) {
        PutField(block->szPathA, dialog.GetResultPath());
        return 0;
    }
    return result == IDCANCEL ? -3 : -2;
}

__attribute__((visibility("default"))) int QVXExportCommentRuleFile(tagQVXDLGPARAM* block,
                                                                    const CQVXOOpKeywordArray* keywordsIn,
                                                                    CQVXOOpKeywordArray* keywordsOut,
                                                                    QVXHelpProc help,
                                                                    QVXMessageProc message) {
    // Both arrays are tested before Prologue, so a call with a missing array does not replace the
    // stored callbacks.
    if (!keywordsIn || !keywordsOut || !Prologue(block, help, message)) return -1;
    CQVXOOpKeywordArray local;
    CQVXCrfSelectDlg select;
    select.SetDefaultFolder(Field(block->szPathB));
    select.SetUserFolder(Field(block->szUserFolder));
    // Leaving the file selection counts as success with no keywords: the output is emptied and 0
    // returned. Leaving the keyword dialog further down gives -3 instead and does not touch the
    // output.
    if (select.RunModal() != IDOK) {
        *keywordsOut = local;
        return 0;
    }
    const std::string grammar = select.GetResultPath();
    if (grammar.empty()) return -3;
    CQVXKeywordSelectDlg keywords;
    keywords.SetGrammarFile(grammar);
    // The caller's present keywords go into the second dialog, whose result then replaces the
    // whole output array rather than being appended to it.
    keywords.SetRegistered(*keywordsIn);
    if (keywords.RunModal() != IDOK) return -3;
    *keywordsOut = keywords.GetResult();
    return 0;
}

__attribute__((visibility("default"))) int QVXGetDescriptionCommentRuleFile(tagQVXDLGPARAM* block,
                                                                            std::string* description,
                                                                            QVXHelpProc help,
                                                                            QVXMessageProc message) {
    if (!description || !Prologue(block, help, message)) return -1;
    // Cleared before the load, so a caller that gets -2 finds an empty description and not an old
    // one.
    description->clear();
    CQVXCommentRule rule;
    tagQCRERRORINFO err{};
    const int loaded = rule.LoadFile(&err, Field(block->szPathA).c_str());
    // Only 1 counts as loaded. UnloadFile runs on the failure path as well as after a successful
    // read, so both ways out release the rule file.
    if (loaded != 1) {
        rule.UnloadFile(&err);
        return -2;
    }
    // The zeroed buffer reads as an empty string if GetDescription writes nothing into it.
    char buffer[1024] = {};
    rule.GetDescription(buffer, 1024);
    *description = buffer;
    rule.UnloadFile(&err);
    return 0;
}

__attribute__((visibility("default"))) int QVXItemdicEnviroment(tagQVXDLGPARAM* block, QVXHelpProc help,
                                                                QVXMessageProc message) {
    if (!Prologue(block, help, message)) return -1;
    CQVXOrlEnvironmentDlg dialog;
    // The flag is on only when it is exactly 1; other values of the byte open the dialog with
    // error output off.
    dialog.Init(Field(block->szUserFolder), block->bErrorOutput == 1, Field(block->szErrorFile),
                Field(block->szCurrentFolder), Field(block->szSystemFolder));
    const int result = dialog.RunModal();
    if (result == IDOK) {
        PutField(block->szUserFolder, dialog.GetResultFolder());
        // Normalised to 0 or 1, the form that the comparisons with 1 in this entry and in
        // QVXItemdicFile expect.
        block->bErrorOutput = dialog.GetResultFlag() == 1 ? 1 : 0;
        PutField(block->szErrorFile, dialog.GetResultErrorFile());
        return 0;
    }
    return result == IDCANCEL ? -3 : -2;
}

__attribute__((visibility("default"))) int QVXItemdicFile(tagQVXDLGPARAM* block, void** dicModule,
                                                          QVXHelpProc help, QVXMessageProc message) {
    if (!Prologue(block, help, message)) return -1;
    CQVXOrlFileDlg dialog;
    // dicModule may be null, and the dialog then gets a null library handle. Here szPathA is the
    // dictionary folder.
    dialog.Init(Field(block->szUserFolder), Field(block->szPathA), Field(block->szCurrentFolder),
                block->bErrorOutput == 1, Field(block->szErrorFile), Field(block->szSystemFolder),
                dicModule ? *dicModule : nullptr);
    // The dialog's result is dropped and nothing is copied back to the block, so the caller gets 0
    // even when the dialog ends at once for want of a folder.
    dialog.RunModal();
    return 0;
}

__attribute__((visibility("default"))) int QVXItemdicSet(tagQVXDLGPARAM* block, void** dicModule,
                                                         QVXHelpProc help, QVXMessageProc message) {
    if (!Prologue(block, help, message)) return -1;
    CQVXOrlSetDlg dialog;
    // The two paths swap roles compared with QVXCommentRuleFileSet: szPathB holds the applied
    // dictionary and receives the result, while szPathA is the folder to list.
    dialog.Init(block->nTargetKind, Field(block->szTargetName), Field(block->szPathB), Field(block->szPathA),
                Field(block->szUserFolder), dicModule ? *dicModule : nullptr);
    const int result = dialog.RunModal();
    if (result == IDOK) {
        PutField(block->szPathB, dialog.GetResultPath());
        return 0;
    }
    return result == IDCANCEL ? -3 : -2;
}

__attribute__((visibility("default"))) int QVXItemdicConvertRule(tagQVXDLGPARAM* block,
                                                                 CQVXOOpConvertJPInf* convert,
                                                                 QVXHelpProc help, QVXMessageProc message) {
    if (!convert || !Prologue(block, help, message)) return -1;
    CQVXOrlConvertRuleDlg dialog;
    dialog.Init(*convert);
    const int result = dialog.RunModal();
    // Leaving before the first setter keeps the caller's settings unchanged on Cancel (-3) and on
    // other results (-2).
    if (result != IDOK) return result == IDCANCEL ? -3 : -2;
    const CQVXOOpConvertJPInf& settings = dialog.GetSettings();
    convert->SetConvTarget(settings.GetConvTarget());
    convert->SetSearchType(settings.GetSearchType());
    convert->SetUseSameRule(settings.IsUseSameRule());
    // The old rules go first, so the new ones do not pile up behind them and the list takes the
    // order of kKinds. Rules passed in as 192, 16, 1 and so on come back as 1, 2, 4, 8, 16, 32,
    // 192. A kind for which the dialog has no rule is skipped.
    convert->RemoveAllRule();
    for (uint32_t kind : CQVXOrlConvertRuleDlg::kKinds)
        if (const CQVXOOpConvertJPRule* rule = settings.GetRule(kind)) convert->AddRule(rule);
    return 0;
}

}  // extern "C"
