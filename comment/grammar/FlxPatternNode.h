// One keyword of a comment grammar and its deletion rules, with the search
// records that loading prepares for them.
#pragma once

#include <string>

#include "comment/regex/qvregex.h"

// A search record that holds no handle yet: searches through it fail cleanly
// instead of using another record's handle.
inline tagZELFINDINFO FlxUnpreparedFind() {
    tagZELFINDINFO f{};
    f.nHandle = -1;
    f.nMatchCase = 1;
    return f;
}

class FlxDelete {
public:
    std::string DeleteType;  // HEAD, TAIL, LINEHEAD, LINETAIL, ANYWHERE
    std::string DeletePattern;
    std::string DeletePatternType;  // REGEXP or CHARSET
    tagZELFINDINFO Find = FlxUnpreparedFind();
};

class FlxPatternNode {
public:
    std::string Name;
    std::string ElementType;
    std::string Order;
    std::string StartPatternType;
    std::string StartPatternIncluded;
    std::string StartPattern[3];
    std::string EndPatternType;
    std::string EndPatternIncluded;
    std::string EndPattern[3];
    std::string Repeat;
    int RepeatBreakCount = 0;
    std::string RepeatBreak;
    std::string RepeatBreakCondition;
    std::string Field;
    std::string FieldDelimiter;
    std::string FieldDelimiterType;
    int FieldChild = 0;
    std::string Tag;
    std::string FieldSpaces;
    int DeleteInfoNumber = 0;
    std::string FixedName;
    std::string Comment;
    FlxDelete* DeleteRule[4] = {};
    tagZELFINDINFO BreakFind = FlxUnpreparedFind();
    tagZELFINDINFO StartFind[3] = {FlxUnpreparedFind(), FlxUnpreparedFind(), FlxUnpreparedFind()};
    tagZELFINDINFO EndFind[3] = {FlxUnpreparedFind(), FlxUnpreparedFind(), FlxUnpreparedFind()};
    tagZELFINDINFO SpaceHeadFind = FlxUnpreparedFind();
    tagZELFINDINFO DelimiterFind = FlxUnpreparedFind();
    tagZELFINDINFO SpaceTailFind = FlxUnpreparedFind();
};

// Default field spaces: full-width space, space, tab.
const std::string& FlxDefaultFieldSpaces();
