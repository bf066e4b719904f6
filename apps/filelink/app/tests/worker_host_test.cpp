// The workers' progress window under this program: quiet batch runs.
#include <gtest/gtest.h>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/workers/CQVXCommentProgressDlg.h"

namespace {

const char* const kEvent = "QVX_TOP_COMMENT_ANALYZE_TERMINATE";

TEST(ProgressDlgQuiet, AQuietRunShowsNoWindowAndNoTaskBarEntry) {
    CQVFILELINKApp app;
    app.m_bQuiet = 1;
    CQVXCommentProgressDlg dlg;
    ASSERT_EQ(dlg.Create(nullptr, 1, kEvent), 1);
    EXPECT_TRUE(dlg.testAttribute(Qt::WA_DontShowOnScreen));
    EXPECT_EQ(dlg.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
}

}  // namespace
