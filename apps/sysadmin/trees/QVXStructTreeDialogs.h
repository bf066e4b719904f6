// What the system structure tree hands to the dialogs it opens (node,
// user information, dictionary of the system) and reads back after OK. The
// frame gives the tree one runner per dialog; without one a command ends as
// if the dialog had been cancelled.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QWidget;
class CQVXDataMap;
class CQVXSysManage;
class CQVXSysStruct;

// The node add/change dialog.
struct QVXSmNodeDlgValues {
    int nMode = 0;      // 0 add, 1 change
    int nKind = 0;      // 100 system, 101 subsystem, 102 process
    int nLinkMode = 2;  // 0 asset folder only, 1 database link only, 2 neither
    CQVXSysManage* pSysManage = nullptr;
    CQVXSysStruct* pParent = nullptr;  // null for the system itself
    std::string strPosition;
    std::string strCurrentFolder;
    // Given in change mode, read back after OK; an empty link is "none".
    std::string strId;
    std::string strName;
    std::string strOutline;
    std::string strLinkDb;
    std::string strLinkDbSource;
};

// The user-information add/change dialog.
struct QVXSmUserInfoDlgValues {
    int nMode = 1;  // 1 add, 0 change
    CQVXDataMap* pDataMap = nullptr;
    CQVXSysStruct* pSysStruct = nullptr;
    std::string strPosition;
    std::string strKeyword;    // the keyword shown (change mode)
    std::string strValue;      // given in change mode, read back after OK
    std::string strKeywordId;  // read back after OK in add mode
};

// The built-in dialog that applies an item dictionary.
struct QVXSmDicSetDlgValues {
    uint8_t nSystemTarget = 1;  // 1 the system, 0 a database
    std::string strTargetName;
    std::string strDicFolder;
    std::string strDicFilename;  // given, read back after OK
};

// Each runner shows its dialog modally over the owner and returns the
// dialog's result (1 for OK).
using QVXSmNodeDialog = std::function<int(QWidget* owner, QVXSmNodeDlgValues& values)>;
using QVXSmUserInfoDialog = std::function<int(QWidget* owner, QVXSmUserInfoDlgValues& values)>;
using QVXSmDicSetDialog = std::function<int(QWidget* owner, QVXSmDicSetDlgValues& values)>;
