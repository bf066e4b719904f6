// The constant table layout and merged-cell records of the design documents,
// handed out by number.
#include "writers/CQVXTableItem.h"

#include <initializer_list>

namespace {

// String ids of the headings.
enum : int32_t {
    // The heading ids run without a gap from 27240 to 27444. A layout stores just the number, so
    // changing a value here switches the text in all layouts that name the constant, while
    // renaming a constant changes nothing at run time. The fixed int32_t type lets the constants
    // go straight into Cell::heading inside braces without a cast.
    kProgramName = 27240,
    kFileName = 27241,
    kLibraryName = 27242,
    // Leads the columns of many heading layouts, but not by rule: layouts 31 and 33 put a group or
    // partition name first and this id second, and layouts 40 to 44 have it only in their second
    // heading row. Code that needs the number column has to look at the layout, not assume the
    // first cell.
    kNo = 27243,
    kLevel = 27244,
    kItemName = 27245,
    kPicture = 27246,
    kUsage = 27247,
    kOccurs = 27248,
    // Serves in both table styles. It is a column heading in layouts such as 7 and 8, and a label
    // followed by a value cell in layouts 39, 84 and 85. It is not always the last column either:
    // layout 10 places kKeyInfo after it.
    kDetail = 27249,
    kAreaSpec = 27250,
    kRecordLength = 27251,
    kKind = 27252,
    kEntryName = 27253,
    kBytes = 27254,
    kOffset = 27255,
    kEncoding = 27256,
    kRecordName = 27257,
    kExternalName = 27258,
    kFileKind = 27259,
    kOrganization = 27260,
    kRecordFormat = 27261,
    kBlockLength = 27262,
    kKeyInfo = 27263,
    kReportName = 27264,
    kDescriptorName = 27265,
    kDescriptorVersion = 27266,
    kSizeLines = 27267,
    kSizeColumns = 27268,
    kDescriptorSize = 27269,
    kItemControl = 27270,
    kCodeInfo = 27271,
    kDecimalPoint = 27272,
    kSeparator = 27273,
    kResident = 27274,
    kDescriptorForm = 27275,
    kColorExt = 27276,
    kScreenBackColor = 27277,
    kRuleMode = 27278,
    kAttrChar = 27279,
    kProgNameForm = 27280,
    kStoreSizeExt = 27281,
    kCursorOrder = 27282,
    kCoordinateUnit = 27283,
    kRecordAreaShared = 27284,
    kPrintRangeVertical = 27285,
    kPrintRangeHorizontal = 27286,
    kPaperSize = 27287,
    kPaperFeed = 27288,
    kPrintSideSpec = 27289,
    kPrintMethod = 27290,
    kPaperDirection = 27291,
    kLinePitch = 27292,
    kUnderlineWidth = 27293,
    kMixedLengthArea = 27294,
    // This id and the five after it stand in the cell order of layout 16. Layouts 17 and 18 reuse
    // them in other orders and mix in further ids, and layout 18 leaves this one out, so the
    // position of a cell comes from the layout and not from the numbering here.
    kUnderline = 27295,
    kEmphasis = 27296,
    kColor = 27297,
    kReverse = 27298,
    kBlink = 27299,
    kBrightness = 27300,
    kReinput = 27301,
    kAlarm = 27302,
    kCursorSize = 27303,
    kExecKey = 27304,
    kReductionRate = 27305,
    kDirection = 27306,
    kPrintSide = 27307,
    kPaperOutput = 27308,
    kLedgerSimultaneous = 27309,
    kPaperEndNotice = 27310,
    kOverlayInfo = 27311,
    // The four line headings from here belong to layout 22. Layout 60 has a similar set under its
    // own ids, kDetailStart (27407) to kControlFootPosition (27410), so a change of wording for
    // one table does not reach the other.
    kDetailStartLine = 27312,
    kControlHeadLastLine = 27313,
    kDetailLastLine = 27314,
    kControlFootLastLine = 27315,
    kGroupName = 27316,
    kLines = 27317,
    kFeedBefore = 27318,
    kFeedAfter = 27319,
    kControlBefore = 27320,
    kControlAfter = 27321,
    kZoomSpec = 27322,
    kZoomRate = 27323,
    kFreePrintSize = 27324,
    kHeight = 27325,
    kWidth = 27326,
    kIsotropy = 27327,
    kBindingDirection = 27328,
    kFromPaperEdge = 27329,
    kOriginTop = 27330,
    kOriginLeft = 27331,
    kPartitionName = 27332,
    kForm = 27333,
    kStartPosition = 27334,
    kOutputOnPageBreak = 27335,
    // Layouts 27, 28 and 29 all have a position in their fourth column but use three different ids
    // for it: this one, kPositionLineColumn and kPositionVH. Swapping them would leave the table's
    // shape intact and show the wrong heading.
    kPosition = 27336,
    kInOut = 27337,
    kRepeat = 27338,
    kBackColor = 27339,
    kItemColor = 27340,
    kPositionLineColumn = 27341,
    kCharSize = 27342,
    kCharPitch = 27343,
    kTypeface = 27344,
    kCharDecoration = 27345,
    kPrintStyle = 27346,
    kPositionVH = 27347,
    // Spanning heading of layout 29. It sits in column 7 of the first heading row, and span record
    // 1 stretches it to column 11, over kFontName, kFontStyle, kFontSize, kColor and kOther in the
    // second row. Adding or removing one of those five columns means changing the record too.
    kFont = 27348,
    kFontName = 27349,
    kFontStyle = 27350,
    kFontSize = 27351,
    kOther = 27352,
    kProperty = 27353,
    kMethodName = 27354,
    kClassName = 27355,
    kMethodKind = 27356,
    // Used with kReturnValue as the title cell across a whole heading row: this id in layouts 40,
    // 42 and 43, kReturnValue in 41 and 44. The actual column headings follow in the second block
    // of those layouts.
    kArguments = 27357,
    kReturnValue = 27358,
    kBodyStartLine = 27359,
    kBodyLines = 27360,
    kRepeatCount = 27361,
    kPaging = 27362,
    kBodyCount = 27363,
    kHeadStartLine = 27364,
    kHeadWidth = 27365,
    kBodyWidth = 27366,
    kTailStartLine = 27367,
    kTailWidth = 27368,
    kTopFixedLast = 27369,
    // Occurs three times in layout 49: twice in the first row, after the top and the bottom fixed
    // settings, and once in the second row. A heading id is therefore not unique within a layout
    // and cannot serve as a key for finding a cell.
    kSyncScroll = 27370,
    kBottomFixedStart = 27371,
    kLeftFixedLast = 27372,
    kBorderRule = 27373,
    kKeyName = 27374,
    kAttentionName = 27375,
    kDataSpec = 27376,
    kItemLiteral = 27377,
    kInputItemName = 27378,
    kInitialValue = 27379,
    kUndefinedInput = 27380,
    kCallName = 27381,
    kOrderValue = 27382,
    kMenuGroupName = 27383,
    kDisplayPosition = 27384,
    kItemNo = 27385,
    kMenuItemName = 27386,
    kInitialMask = 27387,
    // Layout 54 pairs this id with kHelpSetting in its first row, so that row holds two texts and
    // no value cell, although the layout has the label and value style. Its other three rows have
    // a label and a value.
    kHelpItem = 27388,
    kHelpSetting = 27389,
    kHelpKeyword = 27390,
    kHelpFile = 27391,
    kHelpTitle = 27392,
    kInterfaceKind = 27393,
    kSeparateItemControl = 27394,
    kGridUnit = 27395,
    kGridForced = 27396,
    kRulerDivision = 27397,
    kGridInterval = 27398,
    kLineType = 27399,
    kLengthSpec = 27400,
    kGridEmphasis = 27401,
    kFontsUsed = 27402,
    kVoucherBodyStart = 27403,
    kVoucherBodyHeight = 27404,
    kVoucherBodyWidth = 27405,
    kVoucherTotalHeight = 27406,
    kDetailStart = 27407,
    kControlHeadLast = 27408,
    kDetailLast = 27409,
    kControlFootPosition = 27410,
    kHeadPartName = 27411,
    kFootPartName = 27412,
    kMainProgramId = 27413,
    // The system, subsystem and process pairs each have a one-row layout (65, 66 and 67), and the
    // same rows are repeated in the two-row layouts 68 (system and subsystem) and 69 (subsystem
    // and process). The rows are written out again rather than shared, so a new width has to be
    // entered in each place.
    kSystemId = 27414,
    kSystemName = 27415,
    kSubsystemId = 27416,
    kSubsystemName = 27417,
    kProcessId = 27418,
    kProcessName = 27419,
    kModuleName = 27420,
    kProjectName = 27421,
    kFormName = 27422,
    kCaption = 27423,
    kCategory = 27424,
    kPropertyName = 27425,
    kPropertyNameJpn = 27426,
    kValue = 27427,
    kScriptName = 27428,
    kNewlyCreated = 27429,
    kMenuName = 27430,
    kEvent = 27431,
    // Takes the place of kNo as the first column of layout 75.
    kIndex = 27432,
    kControlName = 27433,
    kControlKind = 27434,
    kTextKind = 27435,
    kProgId = 27436,
    kVersionInfo = 27437,
    kObjectType = 27438,
    kDescription = 27439,
    kType = 27440,
    kParameters = 27441,
    kEventName = 27442,
    kSubschemaName = 27443,
    kScreenName = 27444,
};

// String ids of the captions.
enum : int32_t {
    // The caption ids form a second run, 27522 to 27564, apart from the headings. Both enums are
    // unscoped and share one namespace, so the kCap prefix is needed to keep pairs such as
    // kPrintMethod and kCapPrintMethod apart. Layouts without a caption pass 0, which is not an id
    // in either run.
    kCapAttribute = 27522,
    kCapCallingConvention = 27523,
    kCapEntryPoint = 27524,
    kCapCommonArea = 27525,
    // Shared by layouts 13 and 14. Their first three rows are the same and the last two differ, so
    // the caption id alone does not tell which of the two layouts is in use.
    kCapDescriptorInfo = 27526,
    kCapReportDescriptorInfo = 27527,
    kCapInputProcess = 27528,
    kCapErrorProcess = 27529,
    kCapSelectProcess = 27530,
    kCapPrintPaper = 27531,
    kCapPrintMethod = 27532,
    kCapOverlay = 27533,
    kCapItemGroup = 27534,
    kCapZoom = 27535,
    kCapMargin = 27536,
    kCapPartition = 27537,
    kCapFactoryData = 27538,
    kCapFactoryMethod = 27539,
    kCapObjectData = 27540,
    kCapObjectMethod = 27541,
    // Caption of both layout 47, a single row of ten cells, and layout 48, two rows with at most
    // eight cells.
    kCapSlip = 27542,
    kCapAttention = 27543,
    kCapSortProcedure = 27544,
    kCapMenu = 27545,
    kCapHelp = 27546,
    kCapBackgroundMedia = 27547,
    kCapInterface = 27548,
    kCapGrid = 27549,
    kCapFontInfo = 27550,
    kCapBreakItem = 27551,
    kCapSubsystemList = 27552,
    kCapFormDefinition = 27553,
    kCapCommonScriptList = 27554,
    kCapMenuList = 27555,
    kCapControlList = 27556,
    kCapOle = 27557,
    kCapCustomPropertyList = 27558,
    kCapCustomMethodList = 27559,
    kCapCustomEventList = 27560,
    kCapFileInfo = 27561,
    kCapDatabaseInfo = 27562,
    kCapSubschemaInfo = 27563,
    // Among the layouts only number 40 uses it. Layouts 42 and 43 have the same heading rows and
    // span record but caption 0, so changing this id affects layout 40 and the writers' own title
    // and leaves those two alone.
    kCapParameter = 27564,  // also the parameter title of the writers
};

// Heading entries besides string ids.
constexpr int32_t kVal = 0;    // a value cell; in heading rows no cell (under a merged cell)
// Has the same number as kRest, but the two live in different fields of a cell: {kNone, kRest} in
// layout 76 means no heading and the remaining width. Layouts 76 and 85 use kNone for the cells
// that their merged value cell covers.
constexpr int32_t kNone = -1;  // an empty cell; in heading rows no cell (under a spanning heading)
// Width entries besides per cent.
constexpr int32_t kRest = -1;   // the last cell of its row, taking what remains
// Only the second block of layout 29 uses it, for columns 1 to 6 and 12, whose headings reach down
// over both rows. Columns 7 to 11 carry real widths there, 7, 5, 5, 5 and 10, the same as in the
// block above, so the borders line up. As column 12 is covered, that block is the one row without
// a kRest cell.
constexpr int32_t kAbove = -2;  // covered by the cell of the block above

// Table style in which the blocks are the table's own rows, mostly a label id followed by kVal for
// its value. Layout 13, for example, has five blocks for five rows of labels and values.
constexpr int32_t kLabelValue = 1;
// Table style in which the blocks describe heading rows only. One block is the usual case; layouts
// 29 and 40 to 44 have two, because a spanning heading stands above the column headings.
constexpr int32_t kHeadingRows = 2;

// Short notation for one cell in the tables below. Row splits it into the parallel arrays nHeading
// and nWidth of a block. Both members are int32_t, so a pair written in the wrong order still
// compiles; the heading must come first.
struct Cell {
    // A string id, kVal or kNone. Caption ids would compile here as well, since the field takes
    // plain numbers.
    int32_t heading;
    // Per cent of the table width, kRest or kAbove. In layout 1 the fixed cells take 20 + 30 + 20
    // = 70, which leaves 30 for the kRest cell. The fixed widths of a row have to stay below 100
    // or nothing is left for that last cell. Rows tied together by a span record, as in layouts
    // 40, 76 and 85, repeat the same widths so that their columns match.
    int32_t width;
};

// Turns a list of cells into a block. The result does not carry the number of cells, and the
// function does not check that a kRest cell comes last. Because kLayouts is constexpr, the calls
// there are evaluated by the compiler, and a row with more cells than the block's arrays can hold
// stops the build instead of overwriting memory.
constexpr QVXTableBlock Row(std::initializer_list<Cell> cells) {
    // The braces give the entries behind the last cell a defined value. Without them a short row
    // would leave entries unset, which a constant expression does not allow to be read or copied
    // into the table.
    QVXTableBlock block{};
    int i = 0;
    for (const Cell& c : cells) {
        // The index counts from 0, while the column numbers in the span records count from 1. In
        // layout 29, kFont is written to index 6 and is column 7 of span record 1.
        block.nHeading[i] = c.heading;
        block.nWidth[i] = c.width;
        ++i;
    }
    return block;
}

// span: the merged-cell record, 0 for none.
constexpr QVXTableLayout Layout(int32_t caption, int32_t columns, int32_t style, int32_t span,
                                std::initializer_list<QVXTableBlock> blocks) {
    // Value-initialised so that the blocks behind the last given one are defined too; a layout
    // with one row fills only blocks[0].
    QVXTableLayout layout{};
    layout.nCaption = caption;
    // Stated by the caller and not counted from the cells, because rows may have fewer cells than
    // the table has columns. Layout 13 has 8 columns, yet its first row lists only six cells and
    // its second only four. When a cell is added to a full row, this number must be raised by
    // hand.
    layout.nColumns = columns;
    // Taken from the list, so it always agrees with the rows given: 1 for layout 0, 5 for layout
    // 15. A reader must stop at this count, since the blocks after it hold no rows.
    layout.nBlocks = static_cast<int32_t>(blocks.size());
    layout.nStyle = style;
    // The flag is derived from the span number, so the two fields cannot contradict each other. A
    // span of 3, as in layout 44, gives flag 1 and record 3; a span of 0 gives 0 in both.
    layout.nSpanFlag = span != 0 ? 1 : 0;
    // Number to pass to GetSpanInfo, counted from 1. It is not an index into kSpans, where the
    // same record stands one place earlier.
    layout.nSpanInfo = span;
    int i = 0;
    // Blocks are copied in the order written, which becomes the row order of the table. The copy
    // is needed because the list's own storage ends with the call. Row numbers in the span records
    // start at 1, so row 2 in layout 76's record refers to blocks[1].
    for (const QVXTableBlock& b : blocks) layout.blocks[i++] = b;
    return layout;
}

// clang-format off
constexpr QVXTableLayout kLayouts[CQVXTableItem::kLayoutCount] = {
    // 0
    Layout(0, 2, kLabelValue, 0, {
        Row({{kProgramName, 20}, {kVal, kRest}})
    }),
    // 1
    Layout(0, 4, kLabelValue, 0, {
        Row({{kProgramName, 20}, {kVal, 30}, {kFileName, 20}, {kVal, kRest}})
    }),
    // 2
    Layout(0, 2, kLabelValue, 0, {
        Row({{kLibraryName, 20}, {kVal, kRest}})
    }),
    // 3
    Layout(0, 6, kLabelValue, 0, {
        Row({{kLibraryName, 15}, {kVal, 35}, {kAreaSpec, 12}, {kVal, 13}, {kRecordLength, 12},
             {kVal, kRest}})
    }),
    // 4
    Layout(kCapAttribute, 2, kLabelValue, 0, {
        Row({{kKind, 20}, {kVal, kRest}})
    }),
    // 5
    Layout(kCapCallingConvention, 2, kLabelValue, 0, {
        Row({{kKind, 20}, {kVal, kRest}})
    }),
    // 6
    Layout(kCapEntryPoint, 2, kLabelValue, 0, {
        Row({{kEntryName, 20}, {kVal, kRest}})
    }),
    // 7
    Layout(0, 10, kHeadingRows, 0, {
        Row({{kNo, 5}, {kLevel, 7}, {kItemName, 15}, {kPicture, 10}, {kUsage, 10}, {kOccurs, 10},
             {kBytes, 8}, {kOffset, 10}, {kEncoding, 11}, {kDetail, kRest}})
    }),
    // 8
    Layout(kCapCommonArea, 3, kHeadingRows, 0, {
        Row({{kNo, 5}, {kRecordName, 75}, {kDetail, kRest}})
    }),
    // 9
    Layout(0, 11, kLabelValue, 0, {
        Row({{kFileName, 20}, {kVal, 30}, {kExternalName, 15}, {kVal, kRest}}),
        Row({{kFileKind, 7}, {kVal, 10}, {kOrganization, 7}, {kVal, 10}, {kRecordFormat, 12},
             {kVal, 10}, {kRecordLength, 12}, {kVal, 10}, {kBlockLength, 12}, {kVal, kRest}})
    }),
    // 10
    Layout(0, 11, kHeadingRows, 0, {
        Row({{kNo, 5}, {kLevel, 7}, {kItemName, 15}, {kPicture, 10}, {kUsage, 12}, {kOccurs, 7},
             {kBytes, 7}, {kOffset, 7}, {kEncoding, 10}, {kDetail, 8}, {kKeyInfo, kRest}})
    }),
    // 11
    Layout(0, 6, kLabelValue, 0, {
        Row({{kReportName, 12}, {kVal, 28}, {kDescriptorName, 12}, {kVal, 20}, {kDescriptorVersion, 14},
             {kVal, kRest}})
    }),
    // 12
    Layout(0, 4, kLabelValue, 0, {
        Row({{kDescriptorName, 20}, {kVal, 30}, {kDescriptorVersion, 20}, {kVal, kRest}})
    }),
    // 13
    Layout(kCapDescriptorInfo, 8, kLabelValue, 0, {
        Row({{kSizeLines, 14}, {kVal, 11}, {kSizeColumns, 14}, {kVal, 11}, {kDescriptorSize, 14},
             {kVal, kRest}}),
        Row({{kItemControl, 14}, {kVal, 11}, {kCodeInfo, 14}, {kVal, kRest}}),
        Row({{kDecimalPoint, 14}, {kVal, 11}, {kSeparator, 14}, {kVal, 11}, {kResident, 14}, {kVal, 11},
             {kDescriptorForm, 14}, {kVal, kRest}}),
        Row({{kColorExt, 14}, {kVal, 11}, {kScreenBackColor, 14}, {kVal, 11}, {kRuleMode, 14},
             {kVal, 11}, {kAttrChar, 14}, {kVal, kRest}}),
        Row({{kProgNameForm, 14}, {kVal, 11}, {kStoreSizeExt, 14}, {kVal, 11}, {kCursorOrder, 14},
             {kVal, kRest}})
    }),
    // 14
    Layout(kCapDescriptorInfo, 8, kLabelValue, 0, {
        Row({{kSizeLines, 14}, {kVal, 11}, {kSizeColumns, 14}, {kVal, 11}, {kDescriptorSize, 14},
             {kVal, kRest}}),
        Row({{kItemControl, 14}, {kVal, 11}, {kCodeInfo, 14}, {kVal, kRest}}),
        Row({{kDecimalPoint, 14}, {kVal, 11}, {kSeparator, 14}, {kVal, 11}, {kResident, 14}, {kVal, 11},
             {kDescriptorForm, 14}, {kVal, kRest}}),
        Row({{kCoordinateUnit, 14}, {kVal, 11}, {kRecordAreaShared, 14}, {kVal, kRest}}),
        Row({{kProgNameForm, 14}, {kVal, 11}, {kStoreSizeExt, 14}, {kVal, kRest}})
    }),
    // 15
    Layout(kCapReportDescriptorInfo, 6, kLabelValue, 0, {
        Row({{kPrintRangeVertical, 16}, {kVal, 17}, {kPrintRangeHorizontal, 16}, {kVal, 17},
             {kDescriptorSize, 16}, {kVal, kRest}}),
        Row({{kPaperSize, 16}, {kVal, 17}, {kPaperFeed, 16}, {kVal, 17}, {kPrintSideSpec, 16},
             {kVal, kRest}}),
        Row({{kPrintMethod, 16}, {kVal, 17}, {kPaperDirection, 16}, {kVal, 17}, {kDescriptorForm, 16},
             {kVal, kRest}}),
        Row({{kDecimalPoint, 16}, {kVal, 17}, {kSeparator, 16}, {kVal, kRest}}),
        Row({{kLinePitch, 16}, {kVal, 17}, {kUnderlineWidth, 16}, {kVal, 17}, {kMixedLengthArea, 16},
             {kVal, kRest}})
    }),
    // 16
    Layout(kCapInputProcess, 6, kLabelValue, 0, {
        Row({{kUnderline, 16}, {kVal, 17}, {kEmphasis, 16}, {kVal, 17}, {kColor, 16}, {kVal, kRest}}),
        Row({{kReverse, 16}, {kVal, 17}, {kBlink, 16}, {kVal, 17}, {kBrightness, 16}, {kVal, kRest}})
    }),
    // 17
    Layout(kCapErrorProcess, 8, kLabelValue, 0, {
        Row({{kReinput, 14}, {kVal, 11}, {kAlarm, 14}, {kVal, 11}, {kUnderline, 14}, {kVal, 11},
             {kEmphasis, 14}, {kVal, kRest}}),
        Row({{kColor, 14}, {kVal, 11}, {kReverse, 14}, {kVal, 11}, {kBlink, 14}, {kVal, 11},
             {kBrightness, 14}, {kVal, kRest}})
    }),
    // 18
    Layout(kCapSelectProcess, 8, kLabelValue, 0, {
        Row({{kCursorSize, 14}, {kVal, 11}, {kExecKey, 14}, {kVal, 11}, {kEmphasis, 14}, {kVal, 11},
             {kBlink, 14}, {kVal, kRest}}),
        Row({{kColor, 14}, {kVal, 11}, {kReverse, 14}, {kVal, 11}, {kBrightness, 14}, {kVal, kRest}})
    }),
    // 19
    Layout(kCapPrintPaper, 6, kLabelValue, 0, {
        Row({{kPaperSize, 16}, {kVal, 17}, {kReductionRate, 16}, {kVal, 17}, {kLinePitch, 16},
             {kVal, kRest}})
    }),
    // 20
    Layout(kCapPrintMethod, 6, kLabelValue, 0, {
        Row({{kDirection, 16}, {kVal, 17}, {kPrintSide, 16}, {kVal, 17}, {kPaperFeed, 16}, {kVal, kRest}}),
        Row({{kPaperOutput, 16}, {kVal, 17}, {kLedgerSimultaneous, 16}, {kVal, 17},
             {kPaperEndNotice, 16}, {kVal, kRest}})
    }),
    // 21
    Layout(kCapOverlay, 2, kLabelValue, 0, {
        Row({{kOverlayInfo, 20}, {kVal, kRest}})
    }),
    // 22
    Layout(kCapItemGroup, 8, kLabelValue, 0, {
        Row({{kDetailStartLine, 14}, {kVal, 11}, {kControlHeadLastLine, 14}, {kVal, 11},
             {kDetailLastLine, 14}, {kVal, 11}, {kControlFootLastLine, 14}, {kVal, kRest}})
    }),
    // 23
    Layout(0, 8, kHeadingRows, 0, {
        Row({{kNo, 5}, {kGroupName, 20}, {kKind, 10}, {kLines, 8}, {kFeedBefore, 13}, {kFeedAfter, 13},
             {kControlBefore, 15}, {kControlAfter, kRest}})
    }),
    // 24
    Layout(kCapZoom, 6, kLabelValue, 0, {
        Row({{kZoomSpec, 16}, {kVal, 17}, {kZoomRate, 16}, {kVal, 17}, {kFreePrintSize, 16},
             {kVal, kRest}}),
        Row({{kHeight, 16}, {kVal, 17}, {kWidth, 16}, {kVal, 17}, {kIsotropy, 16}, {kVal, kRest}})
    }),
    // 25
    Layout(kCapMargin, 6, kLabelValue, 0, {
        Row({{kBindingDirection, 16}, {kVal, 17}, {kWidth, 16}, {kVal, kRest}}),
        Row({{kFromPaperEdge, 16}, {kVal, 17}, {kOriginTop, 16}, {kVal, 17}, {kOriginLeft, 16},
             {kVal, kRest}})
    }),
    // 26
    Layout(kCapPartition, 8, kHeadingRows, 0, {
        Row({{kNo, 5}, {kPartitionName, 20}, {kForm, 8}, {kStartPosition, 10}, {kHeight, 8},
             {kOutputOnPageBreak, 15}, {kControlBefore, 17}, {kControlAfter, kRest}})
    }),
    // 27
    Layout(0, 13, kHeadingRows, 0, {
        Row({{kNo, 5}, {kLevel, 7}, {kItemName, 15}, {kPosition, 7}, {kInOut, 5}, {kPicture, 9},
             {kRepeat, 7}, {kBrightness, 7}, {kReverse, 7}, {kBlink, 7}, {kBackColor, 7},
             {kItemColor, 7}, {kDetail, kRest}})
    }),
    // 28
    Layout(0, 12, kHeadingRows, 0, {
        Row({{kNo, 5}, {kLevel, 7}, {kItemName, 15}, {kPositionLineColumn, 7}, {kPicture, 9},
             {kRepeat, 7}, {kCharSize, 8}, {kCharPitch, 8}, {kTypeface, 8}, {kCharDecoration, 8},
             {kPrintStyle, 8}, {kDetail, kRest}})
    }),
    // 29
    Layout(0, 12, kHeadingRows, 1, {
        Row({{kNo, 5}, {kLevel, 7}, {kItemName, 15}, {kPositionVH, 7}, {kPicture, 7}, {kRepeat, 7},
             {kFont, 7}, {kNone, 5}, {kNone, 5}, {kNone, 5}, {kNone, 10}, {kDetail, kRest}}),
        Row({{kNone, kAbove}, {kNone, kAbove}, {kNone, kAbove}, {kNone, kAbove}, {kNone, kAbove},
             {kNone, kAbove}, {kFontName, 7}, {kFontStyle, 5}, {kFontSize, 5}, {kColor, 5},
             {kOther, 10}, {kNone, kAbove}})
    }),
    // 30
    Layout(0, 2, kHeadingRows, 0, {
        Row({{kGroupName, 30}, {kItemName, kRest}})
    }),
    // 31
    Layout(0, 2, kHeadingRows, 0, {
        Row({{kGroupName, 30}, {kNo, kRest}})
    }),
    // 32
    Layout(0, 2, kHeadingRows, 0, {
        Row({{kPartitionName, 30}, {kItemName, kRest}})
    }),
    // 33
    Layout(0, 2, kHeadingRows, 0, {
        Row({{kPartitionName, 30}, {kNo, kRest}})
    }),
    // 34
    Layout(kCapFactoryData, 7, kHeadingRows, 0, {
        Row({{kNo, 5}, {kItemName, 25}, {kPicture, 15}, {kUsage, 15}, {kProperty, 10}, {kEncoding, 13},
             {kDetail, kRest}})
    }),
    // 35
    Layout(kCapFactoryMethod, 4, kHeadingRows, 0, {
        Row({{kNo, 5}, {kMethodName, 30}, {kFileName, 35}, {kDetail, kRest}})
    }),
    // 36
    Layout(kCapObjectData, 7, kHeadingRows, 0, {
        Row({{kNo, 5}, {kItemName, 25}, {kPicture, 15}, {kUsage, 15}, {kProperty, 10}, {kEncoding, 13},
             {kDetail, kRest}})
    }),
    // 37
    Layout(kCapObjectMethod, 4, kHeadingRows, 0, {
        Row({{kNo, 5}, {kMethodName, 30}, {kFileName, 35}, {kDetail, kRest}})
    }),
    // 38
    Layout(0, 4, kLabelValue, 0, {
        Row({{kClassName, 20}, {kVal, 30}, {kFileName, 20}, {kVal, kRest}})
    }),
    // 39
    Layout(0, 4, kLabelValue, 0, {
        Row({{kMethodName, 20}, {kVal, 30}, {kFileName, 20}, {kVal, kRest}}),
        Row({{kMethodKind, 20}, {kVal, 30}, {kDetail, 20}, {kVal, kRest}})
    }),
    // 40
    Layout(kCapParameter, 8, kHeadingRows, 2, {
        Row({{kArguments, 7}, {kVal, 7}, {kVal, 20}, {kVal, 11}, {kVal, 15}, {kVal, 13}, {kVal, 11},
             {kVal, kRest}}),
        Row({{kNo, 7}, {kLevel, 7}, {kItemName, 20}, {kPicture, 11}, {kUsage, 15}, {kOccurs, 13},
             {kEncoding, 11}, {kDetail, kRest}})
    }),
    // 41
    Layout(0, 8, kHeadingRows, 2, {
        Row({{kReturnValue, 7}, {kVal, 7}, {kVal, 20}, {kVal, 11}, {kVal, 15}, {kVal, 13}, {kVal, 11},
             {kVal, kRest}}),
        Row({{kNo, 7}, {kLevel, 7}, {kItemName, 20}, {kPicture, 11}, {kUsage, 15}, {kOccurs, 13},
             {kEncoding, 11}, {kDetail, kRest}})
    }),
    // 42
    Layout(0, 8, kHeadingRows, 2, {
        Row({{kArguments, 7}, {kVal, 7}, {kVal, 20}, {kVal, 11}, {kVal, 15}, {kVal, 13}, {kVal, 11},
             {kVal, kRest}}),
        Row({{kNo, 7}, {kLevel, 7}, {kItemName, 20}, {kPicture, 11}, {kUsage, 15}, {kOccurs, 13},
             {kEncoding, 11}, {kDetail, kRest}})
    }),
    // 43
    Layout(0, 8, kHeadingRows, 2, {
        Row({{kArguments, 7}, {kVal, 7}, {kVal, 20}, {kVal, 11}, {kVal, 15}, {kVal, 13}, {kVal, 11},
             {kVal, kRest}}),
        Row({{kNo, 7}, {kLevel, 7}, {kItemName, 20}, {kPicture, 11}, {kUsage, 15}, {kOccurs, 13},
             {kEncoding, 11}, {kDetail, kRest}})
    }),
    // 44
    Layout(0, 7, kHeadingRows, 3, {
        Row({{kReturnValue, 7}, {kVal, 7}, {kVal, 25}, {kVal, 15}, {kVal, 18}, {kVal, 13}, {kVal, kRest}}),
        Row({{kNo, 7}, {kLevel, 7}, {kItemName, 25}, {kPicture, 15}, {kUsage, 18}, {kEncoding, 13},
             {kDetail, kRest}})
    }),
    // 45
    Layout(0, 4, kLabelValue, 0, {
        Row({{kFileName, 20}, {kVal, 30}, {kDescriptorVersion, 20}, {kVal, kRest}})
    }),
    // 46
    Layout(0, 4, kLabelValue, 0, {
        Row({{kClassName, 20}, {kVal, 30}, {kFileName, 20}, {kVal, kRest}})
    }),
    // 47
    Layout(kCapSlip, 10, kLabelValue, 0, {
        Row({{kBodyStartLine, 12}, {kVal, 8}, {kBodyLines, 12}, {kVal, 8}, {kRepeatCount, 12},
             {kVal, 8}, {kPaging, 12}, {kVal, 8}, {kBodyCount, 12}, {kVal, kRest}})
    }),
    // 48
    Layout(kCapSlip, 8, kLabelValue, 0, {
        Row({{kHeadStartLine, 14}, {kVal, 11}, {kHeadWidth, 14}, {kVal, 11}, {kBodyStartLine, 14},
             {kVal, 11}, {kBodyWidth, 14}, {kVal, kRest}}),
        Row({{kRepeatCount, 14}, {kVal, 11}, {kTailStartLine, 14}, {kVal, 11}, {kTailWidth, 14},
             {kVal, kRest}})
    }),
    // 49
    Layout(0, 8, kLabelValue, 0, {
        Row({{kTopFixedLast, 18}, {kVal, 8}, {kSyncScroll, 16}, {kVal, 8}, {kBottomFixedStart, 18},
             {kVal, 8}, {kSyncScroll, 16}, {kVal, kRest}}),
        Row({{kLeftFixedLast, 18}, {kVal, 8}, {kSyncScroll, 16}, {kVal, 8}, {kBorderRule, 18},
             {kVal, kRest}})
    }),
    // 50
    Layout(kCapAttention, 5, kHeadingRows, 0, {
        Row({{kNo, 5}, {kKeyName, 20}, {kAttentionName, 30}, {kDataSpec, 15}, {kItemLiteral, kRest}})
    }),
    // 51
    Layout(kCapSortProcedure, 8, kLabelValue, 0, {
        Row({{kInputItemName, 12}, {kVal, 13}, {kInitialValue, 12}, {kVal, 13}, {kUndefinedInput, 12},
             {kVal, 13}, {kCallName, 12}, {kVal, kRest}})
    }),
    // 52
    Layout(0, 5, kHeadingRows, 0, {
        Row({{kNo, 5}, {kKind, 10}, {kCallName, 30}, {kAttentionName, 30}, {kOrderValue, kRest}})
    }),
    // 53
    Layout(kCapMenu, 10, kHeadingRows, 0, {
        Row({{kNo, 5}, {kMenuGroupName, 12}, {kDisplayPosition, 8}, {kItemNo, 8}, {kMenuItemName, 15},
             {kDataSpec, 8}, {kAttentionName, 13}, {kItemLiteral, 13}, {kKeyName, 10},
             {kInitialMask, kRest}})
    }),
    // 54
    Layout(kCapHelp, 2, kLabelValue, 0, {
        Row({{kHelpItem, 35}, {kHelpSetting, kRest}}),
        Row({{kHelpKeyword, 35}, {kVal, kRest}}),
        Row({{kHelpFile, 35}, {kVal, kRest}}),
        Row({{kHelpTitle, 35}, {kVal, kRest}})
    }),
    // 55
    Layout(kCapBackgroundMedia, 2, kLabelValue, 0, {
        Row({{kFileName, 20}, {kVal, kRest}})
    }),
    // 56
    Layout(kCapInterface, 4, kLabelValue, 0, {
        Row({{kInterfaceKind, 20}, {kVal, 30}, {kSeparateItemControl, 20}, {kVal, kRest}})
    }),
    // 57
    Layout(kCapGrid, 8, kLabelValue, 0, {
        Row({{kGridUnit, 14}, {kVal, 11}, {kGridForced, 14}, {kVal, 11}, {kRulerDivision, 14},
             {kVal, 11}, {kGridInterval, 14}, {kVal, kRest}}),
        Row({{kLineType, 14}, {kVal, 11}, {kColor, 14}, {kVal, 11}, {kLengthSpec, 14}, {kVal, 11},
             {kGridEmphasis, 14}, {kVal, kRest}})
    }),
    // 58
    Layout(kCapFontInfo, 2, kLabelValue, 0, {
        Row({{kFontsUsed, 20}, {kVal, kRest}})
    }),
    // 59
    Layout(0, 8, kLabelValue, 0, {
        Row({{kVoucherBodyStart, 14}, {kVal, 11}, {kVoucherBodyHeight, 14}, {kVal, 11},
             {kVoucherBodyWidth, 14}, {kVal, 11}, {kVoucherTotalHeight, 14}, {kVal, kRest}})
    }),
    // 60
    Layout(0, 6, kLabelValue, 0, {
        Row({{kDetailStart, 16}, {kVal, 17}, {kControlHeadLast, 16}, {kVal, 17}, {kDetailLast, 16},
             {kVal, kRest}}),
        Row({{kControlFootPosition, 16}, {kVal, kRest}})
    }),
    // 61
    Layout(kCapBreakItem, 4, kHeadingRows, 0, {
        Row({{kNo, 5}, {kItemName, 35}, {kHeadPartName, 30}, {kFootPartName, kRest}})
    }),
    // 62
    Layout(0, 4, kLabelValue, 0, {
        Row({{kFileName, 20}, {kVal, 30}, {kExternalName, 15}, {kVal, kRest}})
    }),
    // 63
    Layout(0, 10, kLabelValue, 0, {
        Row({{kFileKind, 7}, {kVal, 10}, {kOrganization, 7}, {kVal, 10}, {kRecordFormat, 12},
             {kVal, 10}, {kRecordLength, 12}, {kVal, 10}, {kBlockLength, 12}, {kVal, kRest}})
    }),
    // 64
    Layout(0, 4, kLabelValue, 0, {
        Row({{kMainProgramId, 20}, {kVal, 30}, {kFileName, 20}, {kVal, kRest}})
    }),
    // 65
    Layout(0, 4, kLabelValue, 0, {
        Row({{kSystemId, 20}, {kVal, 30}, {kSystemName, 20}, {kVal, kRest}})
    }),
    // 66
    Layout(0, 4, kLabelValue, 0, {
        Row({{kSubsystemId, 20}, {kVal, 30}, {kSubsystemName, 20}, {kVal, kRest}})
    }),
    // 67
    Layout(0, 4, kLabelValue, 0, {
        Row({{kProcessId, 20}, {kVal, 30}, {kProcessName, 20}, {kVal, kRest}})
    }),
    // 68
    Layout(0, 4, kLabelValue, 0, {
        Row({{kSystemId, 20}, {kVal, 30}, {kSystemName, 20}, {kVal, kRest}}),
        Row({{kSubsystemId, 20}, {kVal, 30}, {kSubsystemName, 20}, {kVal, kRest}})
    }),
    // 69
    Layout(0, 4, kLabelValue, 0, {
        Row({{kSubsystemId, 20}, {kVal, 30}, {kSubsystemName, 20}, {kVal, kRest}}),
        Row({{kProcessId, 20}, {kVal, 30}, {kProcessName, 20}, {kVal, kRest}})
    }),
    // 70
    Layout(kCapSubsystemList, 3, kHeadingRows, 0, {
        Row({{kNo, 5}, {kSubsystemId, 30}, {kSubsystemName, kRest}})
    }),
    // 71
    Layout(0, 4, kLabelValue, 0, {
        Row({{kModuleName, 20}, {kVal, 30}, {kProjectName, 20}, {kVal, kRest}}),
        Row({{kFormName, 20}, {kVal, 30}, {kCaption, 20}, {kVal, kRest}})
    }),
    // 72
    Layout(kCapFormDefinition, 4, kHeadingRows, 0, {
        Row({{kCategory, 15}, {kPropertyName, 25}, {kPropertyNameJpn, 25}, {kValue, kRest}})
    }),
    // 73
    Layout(kCapCommonScriptList, 4, kHeadingRows, 0, {
        Row({{kNo, 5}, {kScriptName, 35}, {kNewlyCreated, 15}, {kDetail, kRest}})
    }),
    // 74
    Layout(kCapMenuList, 5, kHeadingRows, 0, {
        Row({{kNo, 5}, {kMenuName, 25}, {kEvent, 25}, {kCaption, 25}, {kDetail, kRest}})
    }),
    // 75
    Layout(kCapControlList, 7, kHeadingRows, 0, {
        Row({{kIndex, 7}, {kControlName, 18}, {kControlKind, 15}, {kEvent, 15}, {kCaption, 15},
             {kTextKind, 12}, {kDetail, kRest}})
    }),
    // 76
    Layout(kCapOle, 6, kLabelValue, 4, {
        Row({{kProgId, 15}, {kVal, 20}, {kVersionInfo, 15}, {kVal, 11}, {kObjectType, 17}, {kVal, kRest}}),
        Row({{kDescription, 15}, {kVal, 20}, {kNone, 15}, {kNone, 11}, {kNone, 17}, {kNone, kRest}})
    }),
    // 77
    Layout(kCapCustomPropertyList, 4, kHeadingRows, 0, {
        Row({{kNo, 5}, {kPropertyName, 35}, {kType, 20}, {kDetail, kRest}})
    }),
    // 78
    Layout(kCapCustomMethodList, 5, kHeadingRows, 0, {
        Row({{kNo, 5}, {kMethodName, 25}, {kType, 15}, {kParameters, 30}, {kDetail, kRest}})
    }),
    // 79
    Layout(kCapCustomEventList, 4, kHeadingRows, 0, {
        Row({{kNo, 5}, {kEventName, 30}, {kParameters, 35}, {kDetail, kRest}})
    }),
    // 80
    Layout(kCapFileInfo, 7, kHeadingRows, 0, {
        Row({{kNo, 5}, {kFileName, 20}, {kExternalName, 15}, {kFileKind, 13}, {kOrganization, 13},
             {kLibraryName, 20}, {kDetail, kRest}})
    }),
    // 81 (no document uses it; its middle headings are not known)
    Layout(kCapDatabaseInfo, 5, kHeadingRows, 0, {
        Row({{kNo, 5}, {kNone, 25}, {kNone, 25}, {kNone, 25}, {kDetail, kRest}})
    }),
    // 82
    Layout(kCapSubschemaInfo, 4, kHeadingRows, 0, {
        Row({{kNo, 5}, {kSubschemaName, 30}, {kRecordName, 40}, {kDetail, kRest}})
    }),
    // 83
    Layout(0, 6, kLabelValue, 0, {
        Row({{kScreenName, 12}, {kVal, 28}, {kDescriptorName, 12}, {kVal, 20}, {kDescriptorVersion, 14},
             {kVal, kRest}})
    }),
    // 84
    Layout(0, 4, kLabelValue, 0, {
        Row({{kRecordName, 20}, {kVal, 30}, {kDetail, 20}, {kVal, kRest}})
    }),
    // 85
    Layout(0, 4, kLabelValue, 5, {
        Row({{kLibraryName, 20}, {kVal, 30}, {kNone, 20}, {kNone, kRest}}),
        Row({{kRecordName, 20}, {kVal, 30}, {kDetail, 20}, {kVal, kRest}})
    }),
};
// clang-format on

// row, first column, last column, alignment (0 right, 1 left, 2 centred)
constexpr QVXTableSpan kSpans[CQVXTableItem::kSpanCount - 1] = {
    {1, 7, 11, 2},  // layout 29
    {1, 1, 8, 2},   // layout 40 to 43
    {1, 1, 7, 2},   // layout 44
    {2, 2, 6, 1},   // layout 76
    {1, 2, 4, 1},   // layout 85
};

}  // namespace

// Sets up the two pointer tables that the getters read. Nothing is allocated or copied: the
// pointers refer to constant tables with static lifetime, so creating an item is cheap, and a
// pointer obtained from one stays valid after the item is gone. Callers must not delete it.
CQVXTableItem::CQVXTableItem() {
    // The position in kLayouts is the layout's number. Inserting an entry in the middle would
    // shift the numbers of all later ones, so new layouts belong at the end, together with a
    // higher kLayoutCount. If the count were raised without an entry, the build would still pass
    // and the last layout would be one with no blocks.
    for (int i = 0; i < kLayoutCount; ++i) m_pLayout[i] = &kLayouts[i];
    // Number 0 stands for no merged cell and has no record in kSpans. Setting the slot keeps the
    // whole pointer table initialised.
    m_pSpan[0] = nullptr;
    // Starts at 1 and subtracts 1 because kSpans has no entry for number 0. Record 3 is thus
    // kSpans[2], {1, 1, 7, 2}: row 1, columns 1 to 7, centred, which covers all seven columns of
    // layout 44. Reordering kSpans would require changing the span numbers passed to Layout.
    for (int i = 1; i < kSpanCount; ++i) m_pSpan[i] = &kSpans[i - 1];
}

// Looks a layout up by number. A caller that gets one with nSpanFlag set passes its nSpanInfo on
// to GetSpanInfo for the merged cell; layout 85, for instance, leads to record 5.
const QVXTableLayout* CQVXTableItem::GetTableLayout(int n) const {
    // The range test comes first, so a bad number never reaches the array. Numbers below 0 and
    // from kLayoutCount upwards give a null pointer, which the caller has to check before using
    // the layout.
    return n < 0 || n >= kLayoutCount ? nullptr : m_pLayout[n];
}

// Returns the record for a layout's nSpanInfo. Null is an ordinary answer here and not only a sign
// of a bad number, since a layout without a merged cell holds 0.
const QVXTableSpan* CQVXTableItem::GetSpanInfo(int n) const {
    // The lower bound is 1, unlike the 0 in GetTableLayout, so 0 is answered with null by the test
    // itself and m_pSpan[0] is not read. The upper bound is exclusive: kSpanCount counts the
    // unused number 0 as well, which makes kSpanCount - 1 the last valid record.
    return n < 1 || n >= kSpanCount ? nullptr : m_pSpan[n];
}
