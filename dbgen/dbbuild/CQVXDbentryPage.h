// The copy-library expansion page: in which section of the generated copy
// program each copy member, file, screen and form definition is copied,
// under which record name and with which replacing text; writes the
// compiler option file and the program and has them compiled on Next.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "dbgen/dbbuild/CQVXExpandItem.h"
#include "platform/ui/property_page.h"

class CQVXDbPropSheet;
class CQVXEntEntryFiles;
class QTreeWidget;
class QTreeWidgetItem;

// Sections of the copy program, numbered 1 to 8.
constexpr int QVX_SECTION_COUNT = 8;
// The text of a section number; "WORKING-STORAGE SECTION." outside 1 to 8.
const char* QVXSectionText(int number);
// The number of a section text, 0 when it is none.
int QVXSectionNumber(const std::string& text);

class CQVXDbentryPage : public platform::ui::PropertyPage {
public:
    enum {
        IDD = 2024,
        IDC_LIST = 2058,
        IDC_SETTINGS = 2052,
        IDC_VIEW = 2054,
        IDC_DELETE = 2053,
        IDC_FIXED = 2059,
        IDC_VARIABLE = 2061,
        IDC_FREE = 2065,
        IDC_ENCODE = 2072,
    };
    // Columns of the list.
    enum { COL_FILE, COL_FOLDER, COL_SECTION, COL_RECORD, COL_REPLACE, COL_COUNT };

    explicit CQVXDbentryPage(CQVXDbPropSheet* sheet);
    ~CQVXDbentryPage() override;

    void OnSettings();
    void OnView();
    void OnDelete();
    void OnFixedFormat();
    void OnVariableFormat();
    void OnFreeFormat();
    void OnEncode();
    // The Delete key: removes the selected rows without asking.
    void DeleteSelectedRows();

    // Rebuilds the rows from the entry files (activation).
    void LoadRows();
    void EmptySectionLists();

    void WriteCompileOptionFile();
    void WriteCopyProgram();
    std::string MakeVkadSuffix(const std::string& screenList, const std::string& formList);

    // The entry file shown by a row.
    static CQVXEntEntryFiles* RowEntry(const QTreeWidgetItem* row);

    std::array<std::vector<std::unique_ptr<CQVXExpandItem>>, QVX_SECTION_COUNT> m_SectionLists;
    std::string m_strSourceFormat;
    std::string m_strAlnumEncoding;
    std::string m_strJapaneseEncoding;
    std::string m_strEndian;
    std::string m_strEncodeValue;
    QTreeWidget* m_List = nullptr;

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    bool OnApply() override;
    void OnCancel() override;
    bool OnCommandHelp() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::vector<QTreeWidgetItem*> SelectedRows() const;
    void DeleteWorkFiles();
    // "TEMP" and six digits of the time, the first that names no work file
    // of an earlier run; the same for every file of one run.
    std::string RunStamp();
    int ShowMessage(const char* id);

    CQVXDbPropSheet* m_pSheet;
    std::string m_strRunStamp;
};
