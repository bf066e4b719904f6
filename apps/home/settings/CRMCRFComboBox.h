// Grammar-file box of the comment page: a drop-down list whose entries each
// keep the grammar file they stand for, its description and where it was
// found. The first entry is usually "(指定なし)", no grammar file.
#pragma once

#include <QComboBox>
#include <memory>
#include <string>
#include <vector>

class CRMCRFComboBox : public QComboBox {
public:
    // Where an entry's file comes from.
    enum Origin : int {
        kNone = 0,     // "(指定なし)"
        kProduct = 1,  // the product's template folder
        kUser = 2,     // the user template folder
        kStored = 3,   // a stored file neither folder offers
    };

    struct Record {
        std::string strPath;
        std::string strDescription;
        int nOrigin = kNone;
    };

    explicit CRMCRFComboBox(QWidget* parent = nullptr);
    ~CRMCRFComboBox() override;

    // Adds an entry shown by the file's base name, or "name ( description )";
    // its index, negative on failure.
    int AddRuleFile(const std::string& path, const std::string& description, int origin);
    // The selected entry's file; empty for "(指定なし)" or no selection.
    std::string GetSelectedRuleFile() const;
    // Selects the entry of the file (compared without case); empty selects
    // the first entry. A file that no entry stands for gets an entry of its
    // own, shown by its path, so that it stays chosen.
    void SelectRuleFile(const std::string& path);
    void DeleteAllItems();

    const Record* GetRecord(int index) const;

private:
    std::vector<std::unique_ptr<Record>> m_records;
};
