// The dialogs the system structure tree opens: node add/change (45), user
// information (46) and the built-in dictionary of the system (163).
#pragma once

class CQVXTreView2;

void QVXConnectStructTreeDialogs(CQVXTreView2& tree);
