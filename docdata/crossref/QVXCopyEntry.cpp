// The archive form of the copy entries of a copy-usage record.
#include "docdata/crossref/QVXCopyEntry.h"

#include <memory>
#include <vector>

#include "platform/except/exceptions.h"

void QVXSerializeCopyList(platform::archive::Archive& ar, QVXCrossList<QVXCopyEntry>& list) {
    if (ar.IsStoring()) {
        ar.WriteCount(list.GetCount());
        for (const auto& entry : list) ar.WriteString(entry->m_strCopyName);
        ar.WriteCount(list.GetCount());
        for (const auto& entry : list) ar.WriteString(entry->m_strCopyFileName);
        return;
    }
    // Nothing is sized from a count: a damaged count ends at the file's end.
    std::vector<std::string> names;
    for (uint32_t n = ar.ReadCount(); n > 0; --n) names.push_back(ar.ReadString());
    uint32_t files = ar.ReadCount();
    if (files != names.size())
        throw platform::ArchiveException(platform::ArchiveException::genericException, ar.GetFileName());
    for (std::string& name : names) {
        auto entry = std::make_unique<QVXCopyEntry>();
        entry->m_strCopyName = std::move(name);
        entry->m_strCopyFileName = ar.ReadString();
        list.AddTail(std::move(entry));
    }
}
