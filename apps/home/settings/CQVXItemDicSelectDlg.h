// Choice of the Japanese-name function of the active system: the built-in
// dictionaries or the outside item-dictionary viewer. The dialog opens the
// system itself, stores the choice and, when it changes, releases every
// dictionary applied so far.
#pragma once

#include <functional>

#include "platform/ui/dialog.h"

class CQVXSysManage;
class QRadioButton;

class CQVXItemDicSelectDlg : public platform::ui::Dialog {
public:
    enum { IDD = 135, IDC_OUTSIDE = 1029, IDC_BUILTIN = 1030 };

    // The active system opened (null after the opener's own message) and
    // closed again (written back).
    using OpenSystem = std::function<CQVXSysManage*()>;
    using CloseSystem = std::function<void(CQVXSysManage*)>;

    CQVXItemDicSelectDlg(OpenSystem open, CloseSystem close, int viewerUsable, QWidget* parent = nullptr);

    // IDCANCEL at once when the system cannot be opened.
    int DoModal();
    void OnOK();

protected:
    bool OnInitDialog() override;

private:
    OpenSystem m_fnOpen;
    CloseSystem m_fnClose;
    int m_bViewerUsable;
    bool m_bEndedInInit = false;
    QRadioButton* m_pBuiltin = nullptr;
    QRadioButton* m_pOutside = nullptr;
};
