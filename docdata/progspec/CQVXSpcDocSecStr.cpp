// The section structure document.
#include "docdata/progspec/CQVXSpcDocSecStr.h"

#include "docdata/progspec/QVXProgPages.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXOutputProc.h"

// Stores the section structures of one source and writes a tree for each program. OutputIt passes
// a callback to QVXWriteProgramPages, and each CQVXSectionStr draws its own tree through
// OutputTree.
CQVXSpcDocSecStr::CQVXSpcDocSecStr() = default;

CQVXSpcDocSecStr::~CQVXSpcDocSecStr() {
    Keywords.RemoveAll();
}

void CQVXSpcDocSecStr::Serialize(platform::archive::Archive& ar) {
    // Storing and loading share this order, so it must not change.
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeFields(ar, m_strSourceName);
    Keywords.Serialize(ar);
    QVXSerializeList(ar, SectionStrList);
    QVXSerializeBaseLevel<CQVXSpcDocData>(ar, *this);
}

int CQVXSpcDocSecStr::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    return QVXWriteProgramPages(writer, view, Keywords, m_strSourceName, SectionStrList,
                                [&](const CQVXSectionStr& s, bool useComment, bool) {
                                    // The tree comes before the comments of its nodes; if it
                                    // fails, the callback returns false and no comments are
                                    // written for that program.
                                    if (!s.OutputTree(writer, view)) return false;
                                    if (useComment)
                                        for (const auto& node : s.SectionList)
                                            writer->WriteFlexCommentTable(&node->FlexComment);
                                    return true;
                                });
}
