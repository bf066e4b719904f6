// The dialogs the system structure tree opens: node add/change (45) and
// user information (46).
#pragma once

class CQVXTreView2;

void QVXConnectStructTreeDialogs(CQVXTreView2& tree);
