// The system structure tree as text: every item with its depth, kind, image
// and text (UTF-8); shared by the test programs of both trees.
#pragma once

#include <functional>
#include <string>

#include "apps/sysadmin/trees/CQVXTreView2.h"
#include "platform/text/sjis.h"

namespace sysadmintest {

inline std::string DumpStructTree(const CQVXTreView2& tree) {
    std::string out;
    std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* item, int depth) {
        const CQVXSmLparam* param = CQVXTreView2::GetItemParam(item);
        out += std::string(static_cast<size_t>(depth) * 2, ' ') + "[" +
               std::to_string(param ? param->GetKind() : -1) + " " +
               std::to_string(CQVXTreView2::GetItemImage(item)) + "] " +
               platform::text::ToUtf8(CQVXTreView2::GetItemText(item)) + "\n";
        for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i) walk(tree.topLevelItem(i), 0);
    return out;
}

}  // namespace sysadmintest
