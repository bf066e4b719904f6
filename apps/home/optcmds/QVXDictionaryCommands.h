// The comment and Japanese-name commands of the main dialog's menu: each
// opens the active system, hands a parameter block to the comment dialog
// library through the run-time entry table (or, for a system that uses the
// built-in dictionaries, runs the built-in dialog), stores what the user
// chose in the system, the profile and the output settings, and writes the
// system back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "apps/home/settings/QVXItemDicRules.h"

class CQVXSysManage;
class QWidget;

// The choice of the Japanese-name function: in the command map, not in the
// menu.
enum { QVX_ID_SELECT_ITEMDIC_FUNCTION = 32776 };

// What the main dialog gives: whether comment rules and an item dictionary
// can be used on the open system.
struct QVXCommentCommandContext {
    std::function<int(CQVXSysManage*)> isCommentRuleUsable;
    std::function<int(CQVXSysManage*)> isItemDictionaryUsable;
};

// Runs the command of the id (32774 to 32780, 32786); false for another id.
bool QVXRunCommentCommand(QWidget* owner, int id, const QVXCommentCommandContext& context);

// The text the "apply" entries show as their target: the database built
// before the documents are output.
std::string QVXAutoCreateTargetText();
