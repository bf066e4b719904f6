// The fixture grammar of the editor tests: two element kinds, a fixed
// keyword, a field-split keyword with field keywords, and a removal rule.
#pragma once

#include <string>

#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace grammartest {

// UTF-8 lines of the fixture; written in CP932 with CR LF.
inline const char* const kFixtureGrammar[] = {
    "[_Environment]",
    "DocType=PROGRAM,DATA",
    "Description=\"販売管理の文法\"",
    "[PROGRAM._DocType]",
    "PreComment=YES",
    "InLineComment=NO",
    "PostComment=NO",
    "[PROGRAM]",
    "Content=機能,作成者,履歴",
    "ElementType=STARTEND",
    "StartPatternType=STRING",
    "EndPatternType=STRING",
    "[PROGRAM.機能]",
    "ElementType=STARTEND",
    "StartPatternType=STRING",
    "StartPattern1=\"機能：\"",
    "EndPatternType=STRING",
    "EndPattern1=\"\\r\\n\"",
    "[PROGRAM.作成者]",
    "ElementType=STARTEND",
    "StartPatternType=STRING",
    "StartPattern1=\"作成者：\"",
    "EndPatternType=STRING",
    "EndPattern1=\"\\r\\n\"",
    "FixedName=YES",
    "[PROGRAM.履歴]",
    "Content=日付,内容",
    "ElementType=STARTEND",
    "StartPatternType=STRING",
    "StartPattern1=\"履歴：\"",
    "EndPatternType=STRING",
    "EndPattern1=\"\\r\\n\"",
    "Field=PARENT",
    "FieldChild=2",
    "FieldDelimiter=\",\"",
    "FieldDelimiterType=CHARSET",
    "[PROGRAM.履歴.日付]",
    "ElementType=FIELDITEM",
    "[PROGRAM.履歴.内容]",
    "ElementType=FIELDITEM",
    "[DATA._DocType]",
    "PreComment=NOTAVAILABLE",
    "InLineComment=NO",
    "PostComment=YES",
    "[DATA]",
    "Content=項目説明",
    "ElementType=STARTEND",
    "StartPatternType=STRING",
    "EndPatternType=STRING",
    "[DATA.項目説明]",
    "ElementType=STARTEND",
    "StartPatternType=STRING",
    "StartPattern1=\"説明：\"",
    "EndPatternType=STRING",
    "EndPattern1=\"\\r\\n\"",
    "DeleteInfoNumber=1",
    "[DATA.項目説明._Delete.01]",
    "DeleteType=TAIL",
    "DeletePattern=\"。\"",
    "DeletePatternType=CHARSET",
};

// Converts line by line from UTF-8 to CP932 and ends every line, the last one included, with CR
// LF. The result is a byte string: 機能, for example, ends in byte 0x5C, the code of a backslash, so
// code that reads this text must step by character and not by byte.
inline std::string FixtureGrammarText() {
    std::string text;
    // The \\r\\n inside an EndPattern1 line reaches the file as four plain characters, an escape
    // for the editor to decode; only the CR LF added here ends a line.
    for (const char* line : kFixtureGrammar) text += platform::text::FromUtf8(line) + "\r\n";
    return text;
}

// The order of the DocType and Content lists is the order of the tree, and the tests address
// elements by it: Item({0, 2}) is 履歴 and Item({1, 0}) is 項目説明. Reordering or inserting names there
// shifts these paths.
inline void WriteFixtureGrammar(const std::string& path) {
    qvtest::WriteFile(path, FixtureGrammarText());
}

}  // namespace grammartest
