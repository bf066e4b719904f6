// The section structure document.
#include "docdata/progspec/CQVXSpcDocSecStr.h"

#include "docdata/progspec/QVXProgText.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXOutputProc.h"

CQVXSpcDocSecStr::CQVXSpcDocSecStr() = default;

CQVXSpcDocSecStr::~CQVXSpcDocSecStr() {
    Keywords.RemoveAll();
}

void CQVXSpcDocSecStr::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
        ar << m_strSourceName;
    } else {
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
        ar >> m_strSourceName;
    }
    Keywords.Serialize(ar);
    QVXSerializeList(ar, SectionStrList);
    QVXSerializeClassRef(ar, &CQVXSpcDocData::GetThisClass());
    CQVXSpcDocData::Serialize(ar);
}

int CQVXSpcDocSecStr::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (Keywords.GetSize() > 0 && !writer->EditHeaderFooter(Keywords)) return 0;
    const bool useComment = view->IsUseComment(1);
    const bool convertJP = view->IsConvertJP();
    const std::string source = QVXFileNameDisplay(m_strSourceName, view->GetOutFileNameOpSpc());
    for (size_t i = 0; i < SectionStrList.size(); ++i) {
        const CQVXSectionStr& s = *SectionStrList[i];
        if (!QVXWriteHeading(writer, i == 0,
                             QVXNameWithComment(s.GetProgName(), s.GetProgNameJpn(), useComment, convertJP),
                             source))
            return 0;
        if (useComment) writer->WriteFlexCommentTable(&s.FlexComment);
        if (!s.OutputTree(writer, view)) return 0;
        if (useComment)
            for (const auto& node : s.SectionList) writer->WriteFlexCommentTable(&node->FlexComment);
        if (i + 1 < SectionStrList.size() && !writer->WritePageSeparate()) return 0;
    }
    return 1;
}
