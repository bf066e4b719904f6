// Machine settings and the folders derived from the product folder.
#include "foundation/registry/CQVXLocalMachine.h"

std::string CQVXLocalMachine::GetProductDir() const {
    Ok();
    std::string dir = m_strProductDir;
    if (!dir.empty() && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    return dir;
}

std::string CQVXLocalMachine::GetDefaultDir() const {
    return GetProductDir() + "/Default";
}

std::string CQVXLocalMachine::GetTemplateDir() const {
    return GetProductDir() + "/Template";
}
