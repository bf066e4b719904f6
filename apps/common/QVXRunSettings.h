// The names of the run settings that the main program writes into its
// registry section before it starts a run of the document work program, and
// that the run reads back: one list for the writer and the reader.
#pragma once

#include <array>

namespace QVXRunSetting {

// Holds the key texts of the run settings as constants, and gathers them in kAll for code that
// goes through the whole set. Each constant's text equals its identifier, and the constants are
// declared in the same order as their entries in kAll. The variables are inline, so all sources
// that include the header share one definition. A misspelt identifier fails to compile, where a
// misspelt literal would just name another key.
inline constexpr char OutputFolder[] = "OutputFolder";
inline constexpr char DocumentList[] = "DocumentList";
inline constexpr char ListDocName[] = "ListDocName";
inline constexpr char SelectSubject[] = "SelectSubject";
// Begins with the whole text of SelectSubject, so keys have to be compared in full and not by
// prefix.
inline constexpr char SelectSubjectSub[] = "SelectSubjectSub";
inline constexpr char TitleShadow[] = "TitleShadow";
inline constexpr char LineShadow[] = "LineShadow";
inline constexpr char DrawFrame[] = "DrawFrame";
inline constexpr char OutputFullPathName[] = "OutputFullPathName";
inline constexpr char OutputTypeOfCopy[] = "OutputTypeOfCopy";
inline constexpr char OutputComment[] = "OutputComment";
inline constexpr char OutputJapanese[] = "OutputJapanese";
inline constexpr char OutputFormat[] = "OutputFormat";
inline constexpr char OutputCover[] = "OutputCover";
inline constexpr char OutputPackage[] = "OutputPackage";
inline constexpr char SelectMainProgram[] = "SelectMainProgram";
inline constexpr char ProgramScope[] = "ProgramScope";
inline constexpr char ExternalMainProgram[] = "ExternalMainProgram";
inline constexpr char OutputCommonModule[] = "OutputCommonModule";
inline constexpr char OutputDspPrnRepFile[] = "OutputDspPrnRepFile";
inline constexpr char KRBASEClassInheritance[] = "KRBASEClassInheritance";
inline constexpr char OutputCommonArea[] = "OutputCommonArea";
inline constexpr char HVNZENTCommonProc[] = "HVNZENTCommonProc";
inline constexpr char CollectionUnit[] = "CollectionUnit";
// From here six names form three pairs, Source before Destination. They keep that order in kAll,
// at the indexes 24 and 25, 26 and 27, 28 and 29.
inline constexpr char SourceSearchString[] = "SourceSearchString";
inline constexpr char DestinationSearchString[] = "DestinationSearchString";
inline constexpr char SourceNameType[] = "SourceNameType";
inline constexpr char DestinationNameType[] = "DestinationNameType";
inline constexpr char SourceFullPath[] = "SourceFullPath";
inline constexpr char DestinationFullPath[] = "DestinationFullPath";
inline constexpr char OutputReferenceItem[] = "OutputReferenceItem";
inline constexpr char OutputSetItem[] = "OutputSetItem";
inline constexpr char RecordNameCollection[] = "RecordNameCollection";
inline constexpr char CopyType[] = "CopyType";
inline constexpr char FormationCollection[] = "FormationCollection";
inline constexpr char SearchItem[] = "SearchItem";
inline constexpr char OutputLayout[] = "OutputLayout";
inline constexpr char OutputLineNumber[] = "OutputLineNumber";
inline constexpr char CopyExtraction[] = "CopyExtraction";
inline constexpr char ItemNumberLimit[] = "ItemNumberLimit";
inline constexpr char DelimiterNumberLimit[] = "DelimiterNumberLimit";
// A further name needs a constant, an entry in kAll and a larger array size. An entry too many for
// the size does not compile, but a size too large for the entries does: the array then ends in
// null pointers, which a loop over kAll would hand on as names. The entry's place matters too,
// since the array's order is the reader's order.
inline constexpr char OutputHeader[] = "OutputHeader";

// Every run setting, in the order the reader takes them.
inline constexpr std::array<const char*, 42> kAll = {
    OutputFolder,
    DocumentList,
    ListDocName,
    SelectSubject,
    SelectSubjectSub,
    TitleShadow,
    LineShadow,
    DrawFrame,
    OutputFullPathName,
    OutputTypeOfCopy,
    OutputComment,
    OutputJapanese,
    OutputFormat,
    OutputCover,
    OutputPackage,
    SelectMainProgram,
    ProgramScope,
    ExternalMainProgram,
    OutputCommonModule,
    OutputDspPrnRepFile,
    KRBASEClassInheritance,
    OutputCommonArea,
    HVNZENTCommonProc,
    CollectionUnit,
    SourceSearchString,
    DestinationSearchString,
    SourceNameType,
    DestinationNameType,
    SourceFullPath,
    DestinationFullPath,
    OutputReferenceItem,
    OutputSetItem,
    RecordNameCollection,
    CopyType,
    FormationCollection,
    SearchItem,
    OutputLayout,
    OutputLineNumber,
    CopyExtraction,
    ItemNumberLimit,
    DelimiterNumberLimit,
    OutputHeader,
};

}  // namespace QVXRunSetting
