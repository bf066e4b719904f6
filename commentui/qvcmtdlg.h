// Public interface of the comment dialog library qvcmtdlg: the parameter
// block, the host callbacks and the eight entries that hosts bind by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CQVXOOpKeywordArray;
class CQVXOOpConvertJPInf;

extern "C" {

// Help request of a dialog: (value, topic 1-12, help command, 0).
typedef void (*QVXHelpProc)(uint32_t value, int topic, int command, int reserved);
// Message of a dialog: (text CP932, kind 1 info / 2 error / 3 confirm,
// message-box style) -> the button pressed.
typedef int (*QVXMessageProc)(const char* text, int kind, unsigned style);

// The block the caller owns; every string is zero-terminated CP932.
struct tagQVXDLGPARAM {
    int32_t nTargetKind;  // 1 system, 2 group, 3 subgroup, 5 database
    char szProductFolder[1024];
    char szTargetName[1024];
    char szPathA[1024];
    char szPathB[1024];
    char szUserFolder[1024];
    char bErrorOutput;
    char szErrorFile[1024];
    char szCurrentFolder[1024];
    char szSystemFolder[1024];
    char reserved[7];
};

int QVXCommentRuleFileEdit(tagQVXDLGPARAM* block, QVXHelpProc help, QVXMessageProc message);
int QVXCommentRuleFileSet(tagQVXDLGPARAM* block, QVXHelpProc help, QVXMessageProc message);
int QVXExportCommentRuleFile(tagQVXDLGPARAM* block, const CQVXOOpKeywordArray* keywordsIn,
                             CQVXOOpKeywordArray* keywordsOut, QVXHelpProc help, QVXMessageProc message);
int QVXGetDescriptionCommentRuleFile(tagQVXDLGPARAM* block, std::string* description, QVXHelpProc help,
                                     QVXMessageProc message);
int QVXItemdicEnviroment(tagQVXDLGPARAM* block, QVXHelpProc help, QVXMessageProc message);
int QVXItemdicFile(tagQVXDLGPARAM* block, void** dicModule, QVXHelpProc help, QVXMessageProc message);
int QVXItemdicSet(tagQVXDLGPARAM* block, void** dicModule, QVXHelpProc help, QVXMessageProc message);
int QVXItemdicConvertRule(tagQVXDLGPARAM* block, CQVXOOpConvertJPInf* convert, QVXHelpProc help,
                          QVXMessageProc message);
}

static_assert(sizeof(tagQVXDLGPARAM) == 8204, "the block crosses the library boundary");
static_assert(offsetof(tagQVXDLGPARAM, bErrorOutput) == 5124);
static_assert(offsetof(tagQVXDLGPARAM, szErrorFile) == 5125);
static_assert(offsetof(tagQVXDLGPARAM, reserved) == 8197);
