// The GUI-COBOL form list (1020010): one row per form of a GUI-COBOL
// project, copied in one call from the project reader's objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "docdata/lists/CQVXListDocData.h"
#include "docdata/lists/QVXListRows.h"

struct tagListHvnFormData {
    std::string FormName;
    std::string Caption;
    int32_t StartForm = 0;
    int32_t ProcedureCount = 0;
    int32_t PBProcedureCount = 0;
    int32_t EventCount = 0;
    int32_t ControlCount = 0;
    std::string ModuleName;
    int32_t ModuleType = 0;  // 0 executable, 1 library
    int32_t MajorVersion = 0;
    int32_t MinorVersion = 0;
    std::string Description;
    std::string ProjectName;
    std::string Title;
    std::string Subject;
    std::string Author;
    std::string CompanyName;
};

class CQVXListDocHvnForm : public CQVXListDocData {
    QVX_DECLARE_SERIAL(CQVXListDocHvnForm, CQVXListDocData, 4020 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXListDocHvnForm();
    ~CQVXListDocHvnForm() override;

    // Another version at this level reads no row and leaves the list empty.
    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;
    int IsOutput(CQVXRefOption* view) const override;

    virtual int IsEmpty() const { return m_Rows.IsEmpty(); }
    // Appends the row of one form from the project reader's project, module
    // and form objects (their getters), without a duplicate test; 1, or 0
    // without a form. The lists of a form are walked through functions that
    // the reader's classes provide beside them, found by argument lookup:
    //   QVXHvnEntries(list)    the entries of a list (a range of pointers)
    //   QVXHvnPBFlg(entry)     the PB flag of a common script
    //   QVXHvnEventCount(obj)  the event procedures of a form, control or menu
    //   QVXHvnChildren(entry)  the entry's own list, or null
    template <class Project, class Module, class Form>
    int SetHvnForm(const Project* project, const Module* module, const Form* form);

    const std::vector<tagListHvnFormData>& GetRows() const { return m_Rows.Rows(); }

private:
    static void InitializeData(tagListHvnFormData* row);
    void AppendRow(const tagListHvnFormData& row);
    // Counts the entries of a script list and those with the PB flag.
    template <class List>
    static void SetComScriptCount(tagListHvnFormData* row, const List* list);
    // The entries of a list and, recursively, of their own lists.
    template <class List>
    static int SetControlCount(const List* list);
    // The event procedures of the entries of a list, recursively.
    template <class List>
    static int SetControlEventCount(const List* list);
    template <class List>
    static int SetMenuEventCount(const List* list) {
        return SetControlEventCount(list);
    }

    QVXListRows<tagListHvnFormData> m_Rows;
};

template <class Project, class Module, class Form>
int CQVXListDocHvnForm::SetHvnForm(const Project* project, const Module* module, const Form* form) {
    if (!form) return 0;
    tagListHvnFormData row;
    InitializeData(&row);
    if (project) {
        row.ProjectName = project->GetHLVName();
        row.Title = project->GetTitle();
        row.Subject = project->GetSubject();
        row.Author = project->GetAuthor();
        row.CompanyName = project->GetCompanyName();
    }
    if (module) {
        row.ModuleName = module->GetModName();
        row.ModuleType = module->GetType();
        row.MajorVersion = module->GetMajorVersion();
        row.MinorVersion = module->GetMinorVersion();
    }
    row.FormName = form->GetFormName();
    row.Caption = form->GetCaption();
    row.StartForm = form->GetStartForm();
    SetComScriptCount(&row, form->GetHvnListCommon(0));
    SetComScriptCount(&row, form->GetHvnListCommon(1));
    row.ControlCount = SetControlCount(form->GetHvnListCommon(2));
    row.EventCount = static_cast<int32_t>(QVXHvnEventCount(form)) +
                     SetControlEventCount(form->GetHvnListCommon(2)) +
                     SetMenuEventCount(form->GetHvnListCommon(3));
    AppendRow(row);
    return 1;
}

template <class List>
void CQVXListDocHvnForm::SetComScriptCount(tagListHvnFormData* row, const List* list) {
    if (!list) return;
    for (const auto& entry : QVXHvnEntries(*list)) {
        ++row->ProcedureCount;
        if (QVXHvnPBFlg(entry) == 1) ++row->PBProcedureCount;
    }
}

template <class List>
int CQVXListDocHvnForm::SetControlCount(const List* list) {
    if (!list) return 0;
    int count = 0;
    for (const auto& entry : QVXHvnEntries(*list)) {
        ++count;
        count += SetControlCount(QVXHvnChildren(entry));
    }
    return count;
}

template <class List>
int CQVXListDocHvnForm::SetControlEventCount(const List* list) {
    if (!list) return 0;
    int count = 0;
    for (const auto& entry : QVXHvnEntries(*list)) {
        count += static_cast<int>(QVXHvnEventCount(entry));
        count += SetControlEventCount(QVXHvnChildren(entry));
    }
    return count;
}
