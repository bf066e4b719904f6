// What the built-in item-dictionary dialogs share: the ".ord" files of a
// folder, the list of dictionaries (base name and title, the path kept with
// each row) and their plain message boxes.
#pragma once

#include <string>
#include <vector>

class CListCtrlEx;
class QWidget;

// Full paths of the "*.ord" files of the folder, in the order of the search;
// none for a folder text shorter than 2 bytes.
std::vector<std::string> FindItemDictionaryFiles(const std::string& folder);

// A dictionary list control with its rows' paths.
class QVXItemDicRows {
public:
    explicit QVXItemDicRows(CListCtrlEx* list) : m_pList(list) {}

    // The two columns and full-row selection.
    bool InsertColumns();
    void Clear();
    // One row per path: its base name and the dictionary's title (empty when
    // the file cannot be read).
    void Fill(const std::vector<std::string>& paths);
    // Clears, finds the folder's dictionaries and fills.
    void Refill(const std::string& folder);
    void Select(int row);
    // The first selected row, -1 when none.
    int Selected() const;
    // The first row whose path equals the path without case, -1 when none.
    int Find(const std::string& path) const;
    const std::string& Path(int row) const { return m_Paths.at(static_cast<size_t>(row)); }
    std::string BaseName(int row) const;
    int Count() const { return static_cast<int>(m_Paths.size()); }

private:
    CListCtrlEx* m_pList;
    std::vector<std::string> m_Paths;
};

// A plain message box of the dictionary dialogs (CP932 text); the button
// pressed.
int QVXItemDicBox(QWidget* parent, const std::string& cp932, unsigned flags);
