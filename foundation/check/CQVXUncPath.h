// The network (UNC) form of a path on a mapped drive. Paths here are local
// file-system paths: an absolute one comes back unchanged, others empty.
#pragma once

#include <string>

class CQVXUncPath {
public:
    CQVXUncPath() = default;
    virtual ~CQVXUncPath() = default;

    std::string GetRemoteConnectionPath(const std::string& path);

private:
    std::string m_strPath;
};
