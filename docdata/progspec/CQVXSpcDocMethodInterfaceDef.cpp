// The method interface definition document.
#include "docdata/progspec/CQVXSpcDocMethodInterfaceDef.h"

#include "docdata/progspec/QVXProgStrings.h"
#include "docdata/progspec/QVXProgText.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXOutputProc.h"
#include "writers/CQVXStringDataArray.h"

using platform::text::Format;

// Stores the method interface document of a class and writes it out as tables. OutputIt sends the
// keywords to the header and footer, writes a table for the class, then hands each entry of
// MethodList to OutputMethod, which in turn calls SetParamStringData once for the parameters and
// once for the returned items. They work on the same writer and view, and a 0 from a checked step
// ends the output and is passed up as the result of OutputIt.
CQVXSpcDocMethodInterfaceDef::CQVXSpcDocMethodInterfaceDef() = default;

CQVXSpcDocMethodInterfaceDef::~CQVXSpcDocMethodInterfaceDef() {
    Keywords.RemoveAll();
}

void CQVXSpcDocMethodInterfaceDef::Serialize(platform::archive::Archive& ar) {
    // The order of these calls is the stored format: version, three strings, keywords, method
    // list, base class level. Moving a line or swapping two strings would make documents already
    // stored load wrongly.
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeFields(ar, m_strClassName, m_strSourceName, m_strCommentClassName);
    Keywords.Serialize(ar);
    QVXSerializeList(ar, MethodList);
    QVXSerializeBaseLevel<CQVXSpcDocData>(ar, *this);
}

int CQVXSpcDocMethodInterfaceDef::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (Keywords.GetSize() > 0 && !writer->EditHeaderFooter(Keywords)) return 0;
    const bool useComment = view->IsUseComment(1);
    const bool convertJP = view->IsConvertJP();
    CQVXStringDataArray rows;
    // The comment name counts only with comments on and convertJP off; the fourth argument is
    // fixed at false, so convertJP never adds the name here.
    const std::string name =
        QVXNameWithComment(m_strClassName, m_strCommentClassName, useComment && !convertJP, false);
    if (!QVXAddRow(rows, {name, QVXFileNameDisplay(m_strSourceName, view->GetOutFileNameOpSpc())}) ||
        !writer->WriteTable(38, rows))
        return 0;
    for (size_t i = 0; i < MethodList.size(); ++i) {
        if (!OutputMethod(*MethodList[i], writer, view, useComment, convertJP)) return 0;
        // The separator goes between methods only: with three methods it follows the first and the
        // second, not the last.
        if (i + 1 < MethodList.size() && !writer->WritePageSeparate()) return 0;
    }
    return 1;
}

int CQVXSpcDocMethodInterfaceDef::OutputMethod(const CQVXMethodInterDef& method, CQVXOutputProc* writer,
                                               CQVXRefOption* view, bool useComment, bool convertJP) {
    CQVXStringDataArray rows;
    // Only the factory bit is tested, so other bits in the type have no effect and a method
    // without that bit is shown as an object method.
    const int kind = (method.GetMethodType() & CQVXMethodInterDef::kFactory) ? QVX_IDS_METHOD_FACTORY
                                                                             : QVX_IDS_METHOD_OBJECT;
    if (!QVXAddRow(rows, {QVXNameWithComment(method.GetMethodName(), method.GetCommentMethodName(),
                                             useComment && !convertJP, false),
                          QVXFileNameDisplay(method.GetMethodSrcName(), view->GetOutFileNameOpSpc()),
                          QVXProgString(kind), method.GetMethodInfo()}) ||
        !writer->WriteTable(39, rows))
        return 0;
    // SetParamStringData only appends, so the rows are emptied before each new table; otherwise
    // the heading row would turn up among the parameters.
    rows.RemoveAll();
    if (useComment && !writer->WriteFlexCommentTable(&method.FlexComment)) return 0;
    // One title covers both tables, so an entry in either list is enough for it. Tables 43 and 44
    // themselves are written even when they have no rows.
    if ((!method.ParamList.empty() || !method.ReturnList.empty()) &&
        !writer->WriteStringTitle(CQVXOutputProc::titleParameter))
        return 0;
    if (!SetParamStringData(0, method.ParamList, rows, view) || !writer->WriteTable(43, rows)) return 0;
    rows.RemoveAll();
    if (!SetParamStringData(1, method.ReturnList, rows, view) || !writer->WriteTable(44, rows)) return 0;
    return 1;
}

int CQVXSpcDocMethodInterfaceDef::SetParamStringData(int kind, const QVXObjectList<CQVXDataItem>& items,
                                                     CQVXStringDataArray& rows, CQVXRefOption* view) {
    const bool useComment = view->IsUseComment(1);
    const bool useLineComment = view->IsUseLineComment();
    const bool convertJP = view->IsConvertJP();
    // The count starts again at 1 in each call, so returned items are not numbered on from the
    // parameters.
    long n = 0;
    for (const auto& p : items) {
        std::vector<std::string> cells{Format("%ld", ++n), Format("%02d", p->GetLevelNum()),
                                       QVXItemNameCell(*p, useComment, useLineComment, convertJP),
                                       p->GetPicture(), p->GetUsageString()};
        // An occurrence count of 0 gives a blank cell, not a missing one, which keeps encoding and
        // details in cells 7 and 8. For kind 1 the cell is left out and they move to cells 6 and
        // 7.
        if (kind == 0) cells.push_back(p->GetOccurs() ? Format("%u", p->GetOccurs()) : std::string());
        cells.push_back(p->GetEncoding() ? p->GetEncodeString() : std::string());
        cells.push_back(QVXDetailCell(p->DetailList));
        if (!QVXAddRow(rows, cells)) return 0;
    }
    return 1;
}
