// One copy library that a program or class includes, as the copy-usage
// records keep it: its name and its file, and the archive form of a list of
// them as two parallel string lists.
#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "docdata/crossref/QVXCrossList.h"
#include "platform/archive/archive.h"

struct QVXCopyEntry {
    std::string m_strCopyName;
    std::string m_strCopyFileName;

    // By name, then by file.
    static auto CrossKey(const QVXCopyEntry& e) {
        return std::make_tuple(std::string_view(e.m_strCopyName), std::string_view(e.m_strCopyFileName));
    }
};

// The names as a framework string list, then the file names as another.
// Loading appends the pairs; two lists of different lengths cannot be paired
// and are refused (generic archive failure).
void QVXSerializeCopyList(platform::archive::Archive& ar, QVXCrossList<QVXCopyEntry>& list);
