// Run-time entry table of the comment dialog library (qvcmtdlg), the comment
// scanner (qvcmtscan) and the item-dictionary library (qvdictlib): loaded
// from one folder once per process, called through thin wrappers.
#pragma once

#include <cstdint>
#include <string>

class CQVXOOpKeywordArray;
class CQVXOOpConvertJPInf;

extern "C" {
// Callbacks of the calling program, handed on to the dialog entries as the
// dialog library declares them: help (value, topic, command, 0) and message
// (text, kind, style) -> the button pressed.
typedef void (*QVXCMTHELPPROC)(uint32_t value, int topic, int command, int reserved);
typedef int (*QVXCMTMSGPROC)(const char* text, int kind, unsigned style);
}

// Sizes of the parameter blocks the dialog entries read and write.
enum : int {
    QVX_CMTBLOCK_SIZE = 5124,
    // The dictionary fields run to byte 8197; the block is the dialog
    // library's whole parameter record.
    QVX_DICBLOCK_SIZE = 8204,
};

class CQVXDllControl {
public:
    CQVXDllControl() = default;
    virtual ~CQVXDllControl() = default;

    // 1 when the table exists after the call. The first successful folder
    // wins for the rest of the process; a failure leaves nothing loaded.
    static int Load(const char* folder);
    static void Unload();
    // The qvdictlib module handle, null when not loaded.
    static void* GetDicModule();

    // Each returns the entry's result, or -1 when nothing is loaded.
    static int CommentRuleFileEdit(void* block, QVXCMTHELPPROC help, QVXCMTMSGPROC message);
    static int CommentRuleFileSet(void* block, QVXCMTHELPPROC help, QVXCMTMSGPROC message);
    static int ExportCommentRuleFile(void* block, CQVXOOpKeywordArray* seed, CQVXOOpKeywordArray* result,
                                     QVXCMTHELPPROC help, QVXCMTMSGPROC message);
    static int GetDescriptionCommentRuleFile(void* block, std::string* description, QVXCMTHELPPROC help,
                                             QVXCMTMSGPROC message);
    static int CommentAnalyzer(const char* source, const char* output, const char* format);
    static int ItemdicEnviroment(void* block, QVXCMTHELPPROC help, QVXCMTMSGPROC message);
    static int ItemdicFile(void* block, void** dicModule, QVXCMTHELPPROC help, QVXCMTMSGPROC message);
    static int ItemdicSet(void* block, void** dicModule, QVXCMTHELPPROC help, QVXCMTMSGPROC message);
    static int ItemdicConvertRule(void* block, CQVXOOpConvertJPInf* convert, QVXCMTHELPPROC help,
                                  QVXCMTMSGPROC message);
};
