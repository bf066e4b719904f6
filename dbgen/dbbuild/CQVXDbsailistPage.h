// A page listing the SAI files of the expanded sources (never added to the
// wizard).
#pragma once

#include "platform/ui/property_page.h"

class CQVXDbPropSheet;
class QListWidget;

class CQVXDbsailistPage : public platform::ui::PropertyPage {
public:
    enum { IDD = 2026, IDC_LIST = 2058 };

    explicit CQVXDbsailistPage(CQVXDbPropSheet* sheet);
    ~CQVXDbsailistPage() override;

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnApply() override;

private:
    CQVXDbPropSheet* m_pSheet;
    QListWidget* m_pList = nullptr;
};
