// The page frame of the documents that show each program of a source: the
// header keywords, then per program its heading, its comment and its body.
#pragma once

#include <cstddef>
#include <string>

#include "docdata/progspec/QVXProgList.h"
#include "docdata/progspec/QVXProgText.h"
#include "request/CQVXOOpKeywordArray.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXOutputProc.h"

// The programs in order, a page separator between two; body(program,
// useComment, convertJP) writes a program's own part after its heading and
// comment. 0 at the first writer call or body that fails, else 1.
template <class Program, class Body>
int QVXWriteProgramPages(CQVXOutputProc* writer, CQVXRefOption* view, const CQVXOOpKeywordArray& keywords,
                         const std::string& sourceName, const QVXObjectList<Program>& programs, Body body) {
    if (keywords.GetSize() > 0 && !writer->EditHeaderFooter(keywords)) return 0;
    const bool useComment = view->IsUseComment(1);
    const bool convertJP = view->IsConvertJP();
    const std::string source = QVXFileNameDisplay(sourceName, view->GetOutFileNameOpSpc());
    for (size_t i = 0; i < programs.size(); ++i) {
        Program& program = *programs[i];
        const std::string name =
            QVXNameWithComment(program.GetProgName(), program.GetProgNameJpn(), useComment, convertJP);
        if (!QVXWriteHeading(writer, i == 0, name, source)) return 0;
        if (useComment) writer->WriteFlexCommentTable(&program.FlexComment);
        if (!body(program, useComment, convertJP)) return 0;
        if (i + 1 < programs.size() && !writer->WritePageSeparate()) return 0;
    }
    return 1;
}
