// Hive files: where they live, how they are read, and their locked,
// rename-based replacement.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/registry/hive.h"
#include "platform/registry/registry.h"

namespace platform::registry {

// dir/HKLM.reg, dir/HKCU.reg or dir/HKCR.reg.
std::string HiveFilePath(const std::string& dir, Root root);

// The folder of a root's hive file (see registry.h); empty when unknown.
std::string HiveDir(Root root);
// The running program's folder; empty when it cannot be told.
std::string ProgramFolder();

// The hive as its file in HiveDir(root) holds it now; a missing file is an
// empty hive. Texts of the installation's roots come with the installation
// token expanded. The tree is shared and never changed: the file is read
// again only once it has been replaced or changed since it was last read.
LONG ReadHive(Root root, std::shared_ptr<const HiveKey>& hive);

// Under the hive's exclusive lock: reads the hive, lets change alter it and,
// when change returns ERROR_SUCCESS with changed set, writes the result to a
// temporary file in the same folder and renames it over the hive file.
using HiveChange = std::function<LONG(HiveKey& hive, bool& changed)>;
LONG UpdateHive(Root root, const HiveChange& change);

}  // namespace platform::registry
