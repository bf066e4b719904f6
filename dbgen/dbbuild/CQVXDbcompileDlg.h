// The copy-library compile: the compiler command for the generated copy
// program and its option file, the run of the compiler with its output in
// the compile log, and the SAI file it leaves as the database's source.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class CQVXDbPropSheet;

class CQVXDbcompileDlg : public platform::ui::Dialog {
public:
    enum { IDD = 2027, IDC_PROGRAM = 2066, IDC_FOLDER = 2067, IDC_COMMAND = 2068 };
    // Results of RunCompile.
    enum { COMPILE_OK = 1, COMPILE_FAILED = 2 };
    // The compiler's exit code of a source it analysed with errors; the SAI
    // file it still writes is taken.
    static constexpr int kAnalysedWithErrors = 8;

    explicit CQVXDbcompileDlg(QWidget* parent = nullptr);
    ~CQVXDbcompileDlg() override;

    // 1 when the compiler exists and the command is built, else 0.
    int BuildCompileCommand();
    // COMPILE_OK: compiled (the SAI entry is added); COMPILE_FAILED: the
    // compiler reported an error, could not be started, or the wait was
    // given up (reported here).
    int RunCompile();

    std::string m_strCobolFolder;
    std::string m_strProgram;
    std::string m_strCommand;  // shown and edited as one line
    std::string m_strOptionFile;
    std::string m_strLogFile;
    // The compiler and its arguments; the command is never given to a shell.
    std::vector<std::string> m_Arguments;
    CQVXDbPropSheet* m_pSheet = nullptr;

protected:
    bool OnInitDialog() override;

private:
    void OnOK();
    void BuildPaths();
    int ShowMessage(const std::string& id);
    int ShowMessage(const std::string& id, const std::string& text);
};
