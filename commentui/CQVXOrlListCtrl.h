// List of the item dictionaries (three-file sets) of the default and the
// user folder, read through the dictionary library's entries.
#pragma once

#include <string>

#include "commentui/QVXCmtDlgCommon.h"

// Module handle of the dictionary library and a connection of it.
struct QVXOrlModulePair {
    void* hModule = nullptr;
    void* hConnection = nullptr;
};

// Entry of the dictionary library by name, null without module or entry.
void* GetOrlProc(void* module, const char* name);

class CQVXOrlListCtrl : public CQVXListCtrl {
public:
    explicit CQVXOrlListCtrl(QWidget* parent = nullptr) : CQVXListCtrl(parent) {}
    ~CQVXOrlListCtrl() override;

    void Init(QVXOrlModulePair* pair, const std::string& defaultFolder, const std::string& userFolder);
    void AddFiles(const std::string& folder, int origin);
    // Origin folder with a separator, base name, ".orl".
    std::string GetItemPath(int row) const;

private:
    void Quit();

    void* m_hModule = nullptr;
    void* m_hConnection = nullptr;
    std::string m_strDefaultFolder;
    std::string m_strUserFolder;
};
