// Text dump of a loaded definition through the form control: class, common
// information, the layout records of its class, the items with their
// attribute texts and the item groups. Texts are written as UTF-8.
#pragma once

#include <string>

class CQVXFormCtrl;

class CQVXFormCtlDumper {
public:
    explicit CQVXFormCtlDumper(const CQVXFormCtrl& ctrl) : m_ctrl(ctrl) {}
    // The dump of the control's loaded definition; pathShown replaces the
    // definition path in the output (so that dumps do not depend on where
    // the file lies).
    std::string Dump(const std::string& pathShown) const;

private:
    const CQVXFormCtrl& m_ctrl;
};
