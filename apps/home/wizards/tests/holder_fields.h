// Field-by-field comparison of the settings of two output settings holders,
// for the tests of the wizards that a backup must undo.
#pragma once

#include <gtest/gtest.h>

#include "apps/home/wizards/CQVXOutInfomation.h"

namespace hometest {

// Every setting of the holder that a wizard may change.
inline void ExpectSameHolderSettings(const CQVXOutInfomation& a, const CQVXOutInfomation& b) {
// The macro reads the parameters a and b by name, so it works only inside this function and is
// undefined again below it. The # operator turns the field into text, which makes a failure name
// the setting. EXPECT_EQ rather than ASSERT_EQ lets one run report each setting that differs
// instead of stopping at the first.
#define SAME(field) EXPECT_EQ(a.field, b.field) << #field
    SAME(AllResources);
    // The main programs are compared by their number alone, through GetSize; their names play no
    // part in the result.
    EXPECT_EQ(a.MainPrograms.GetSize(), b.MainPrograms.GetSize()) << "MainPrograms";
    SAME(CollectionUnit);
    SAME(ExternalMainProgram);
    SAME(Subject);
    SAME(OutputCover);
    SAME(LineNumber);
    SAME(CopyExtraction);
    SAME(SourcePathForm);
    SAME(DestinationPathForm);
    SAME(SourceNameType);
    SAME(DestinationNameType);
    SAME(RecordNameCollection);
    SAME(ReferenceItems);
    SAME(SetItems);
    SAME(CopyCobol);
    SAME(CopyFileDefinition);
    SAME(CopyScreenDefinition);
    SAME(CopyFormDefinition);
    SAME(FormationCollection);
    SAME(SearchDspPrnRepFile);
    SAME(OutputLayout);
    // The conditions are vectors of strings, so they match only with equal length and equal texts
    // in the same order.
    SAME(DestinationConditions);
    SAME(SourceConditions);
    SAME(ProgramScope);
    SAME(KRBASEClassInheritance);
    SAME(OutputCommonModule);
    SAME(OutputCommonArea);
    SAME(OutputDspPrnRepFile);
    SAME(OutputHeader);
    SAME(DelimiterLimit);
    SAME(ItemLimit);
    SAME(DrawFrame);
    SAME(LineShadow);
    SAME(OutputFormat);
    SAME(CopyNameType);
    SAME(FullPathName);
    SAME(TitleShadow);
    SAME(OutputFolder);
    SAME(DocumentFamily);
    SAME(OutputPackage);
    SAME(DatabaseKind);
    SAME(SubjectSub);
    SAME(ItemLimitOn);
    SAME(DelimiterLimitOn);
    SAME(ResourceComposition);
    SAME(HVNZENTCommonProc);
    SAME(BodyRuleFile);
    SAME(HFRuleFile);
    SAME(OutputComment);
    SAME(OutputJapanese);
    SAME(AppliedItemDictionary);
#undef SAME
}

}  // namespace hometest
