// Document of the grammar editor: one grammar file in memory, its element
// kinds' patterns, and the engine's errors as catalogue messages.
#pragma once

#include <string>
#include <vector>

#include "comment/grammar/FlxError.h"
#include "comment/grammar/FlxInfo.h"
#include "comment/grammar/FlxPattern.h"

class CFlxEditView;
class QTreeWidget;
class QTreeWidgetItem;

class CFlxEditDoc {
public:
    CFlxEditDoc();
    ~CFlxEditDoc();
    CFlxEditDoc(const CFlxEditDoc&) = delete;
    CFlxEditDoc& operator=(const CFlxEditDoc&) = delete;

    void SetView(CFlxEditView* view) { m_pView = view; }
    CFlxEditView* GetView() const { return m_pView; }

    int OnOpenDocument(const std::string& path);
    int OnSaveDocument(const std::string& path);
    // Stores the node in hand, saves to the grammar path and, when that
    // worked, closes the document (which ends the program).
    void SaveAndClose();
    // Closes without saving.
    void OnCloseDocument();
    bool IsClosed() const { return m_bClosed; }
    // False after a failed open: there is no grammar in hand, and nothing
    // may be saved over the grammar file.
    bool HasContent() const { return m_bContent; }

    // Shows the message of an engine error: FALSE after a message, TRUE when
    // the code asks for none.
    int ShowFlxError(const FlxError& error);
    // One value of the grammar file last opened or saved, cut to 1023 bytes.
    void ReadProfileString(const char* section, const char* key, std::string& value, const char* def);
    void EnableTreeControls(bool on);
    void AddKeywordSubtree(QTreeWidget* tree, QTreeWidgetItem* parent, FlxTree* flxTree, FlxTreeItem* item);

    void SetTitle(const std::string& title);
    const std::string& GetTitle() const { return m_strTitle; }

    // The catalogue id and argument use of an engine code; false for a code
    // without a message.
    static bool FlxErrorMessageId(int code, std::string& id, bool& withText);

    std::string m_strGrammarPath;
    std::string m_strSourcePath;
    std::string m_strIniPath;
    FlxInfo m_info;
    std::vector<FlxPattern*> m_patterns;

private:
    void ResetView();
    void FreePatterns();
    bool SaveInto(const std::string& file, const std::string& shownPath);

    CFlxEditView* m_pView = nullptr;
    std::string m_strTitle;
    bool m_bClosed = false;
    bool m_bContent = false;
};
