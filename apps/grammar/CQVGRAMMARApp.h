// Application object of the grammar editor: command line, catalogues, the
// document with its frame and view, and the editor's message convention.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/message/CQVXMessageInformationMap.h"

class CFlxEditDoc;
class CMainFrame;
class CFlxEditView;

class CQVGRAMMARApp {
public:
    CQVGRAMMARApp();
    virtual ~CQVGRAMMARApp();
    CQVGRAMMARApp(const CQVGRAMMARApp&) = delete;
    CQVGRAMMARApp& operator=(const CQVGRAMMARApp&) = delete;

    // Start-up with the arguments (program name excluded); true when the
    // editor's window is up and the message loop is to run.
    bool InitInstance(const std::vector<std::string>& args);
    // Both catalogues beside the program, else in the product folder; 0
    // when either cannot be read.
    int LoadCatalogues();
    // Tells on stderr and in a box why the editor cannot start without its
    // catalogues.
    void ReportCatalogueFault();
    bool HadStartupFault() const { return m_bStartupFault; }
    void OnAppAbout();

    // Message convention of every part of the editor: the button pressed, 0
    // when the catalogue is not there or lacks the id.
    int ShowMessage(const std::string& id) const;
    int ShowMessageArg(const std::string& id, const std::string& arg) const;
    void ShowHelp() const;

    CFlxEditDoc* GetDocument() const { return m_pDoc.get(); }
    CMainFrame* GetFrame() const { return m_pFrame.get(); }
    CFlxEditView* GetView() const;

    std::unique_ptr<CQVXMessageInformationMap> m_pMessageMap;
    std::unique_ptr<CQVXMessageInformationMap> m_pHelpMap;
    // Folder of the running program: catalogues and the comment-file library.
    std::string m_strProgramFolder;

private:
    bool m_bProductSettingsRead = false;
    bool m_bStartupFault = false;
    std::string m_strUnreadCatalogue;
    std::unique_ptr<CFlxEditDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pFrame;
};

// The one application object of the process (the framework's theApp): set
// by the constructor, cleared by the destructor.
CQVGRAMMARApp& GrammarApp();
