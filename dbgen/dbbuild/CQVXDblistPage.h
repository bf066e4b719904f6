// The source selection page of the database generation wizard: the
// display sources of the entry, added as files or folders, and their
// expansion into entry files on Next.
#pragma once

#include <string>

#include "platform/ui/property_page.h"

class CQVXDbPropSheet;
class CQVXDbSource;
class CQVXEntInterface;
class QListWidget;

class CQVXDblistPage : public platform::ui::PropertyPage {
public:
    enum {
        IDD = 2021,
        IDC_ADD_FILES = 2052,
        IDC_DELETE = 2054,
        IDC_ADD_FOLDER = 2060,
        IDC_SUBFOLDER = 2075,
        IDC_LIST = 2058,
    };

    explicit CQVXDblistPage(CQVXDbPropSheet* sheet);
    ~CQVXDblistPage() override;

    void OnAddFiles();
    void OnAddFolder();
    void OnDeleteSources();

    // ";"-joined masks "*.ext" of a quoted extension list (the whole text is
    // one mask when it holds no quote).
    static std::string BuildMask(const std::string& list);
    // The two mask lists joined by ";" without repeats (ASCII case ignored).
    static std::string MergeMasks(const std::string& a, const std::string& b);
    // The extension (without dot) stands quoted in the lower-cased list.
    static bool IsListedExtension(const std::string& list, const std::string& ext);
    // The form mask and the UTF32 form mask of the form-definition list.
    static void SplitFormMasks(const std::string& formList, std::string& formMask, std::string& utf32Mask);

    std::string m_strTargetList;

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    bool OnCommandHelp() override;

private:
    CQVXEntInterface* Interface() const;
    std::string StartFolder() const;
    void Append(const CQVXDbSource& source);

    CQVXDbPropSheet* m_pSheet;
    QListWidget* m_pList = nullptr;
};
