// The main program's profile key, defined beside QVX_PRODUCT_KEY.
#pragma once

// Under HKCU; the other programs open it by this fixed path: its run
// settings, "DatabaseName", "hTopDlg" and the applied files.
extern const char* const QVX_HOME_PROFILE_KEY;
