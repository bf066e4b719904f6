// The main program's window, found through its registry value.
#include "apps/syspick/CQVXEnableTopDlg.h"

#include <type_traits>

static_assert(std::is_same_v<platform::ui::WindowHandle, decltype(QVXReadTopDlg())>);

int CQVXEnableTopDlg::EnableTopWindow(int bEnable) {
    return platform::ui::RequestEnableWindow(QVXReadTopDlg(), bEnable != 0) ? 1 : 0;
}
