// The comment progress window, offscreen: the percentage text the four
// posted messages produce, messages posted from a worker, the stop button,
// Enter and Escape and the owner's enabled state.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <thread>

#include "apps/workers/CQVXCommentProgressDlg.h"
#include "apps/workers/CQVXThread.h"
#include "platform/sync/named_event.h"
#include "platform/text/sjis.h"
#include "platform/ui/control_id.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/window_message.h"

namespace {

using platform::text::sjis;
using platform::ui::PostWindowMessage;
using platform::ui::ToQString;

// Drives the progress window with range, step, position and advance messages, then reads back its
// label, bar and stop button. The fixture tests share one pattern: a new window without an owner,
// some posts, Deliver, then the checks. A post changes nothing until Deliver runs the queue, so a
// check of its effect has to come after that call. The stop button reports through the event named
// here, which a test creates under the same name to see the signal. The owner tests make their own
// windows, because they need other arguments to Create.
const char* const kEvent = "QVX_TOP_COMMENT_ANALYZE_TERMINATE";

class ProgressDlg : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the bodies can rely on the
    // controls being there.
    void SetUp() override { ASSERT_EQ(m_dlg.Create(nullptr, 1, kEvent), 1); }

    QString Text() const { return platform::ui::FindControlAs<QLabel>(&m_dlg, IDC_PROGRESS_TEXT)->text(); }
    QProgressBar* Bar() const { return platform::ui::FindControlAs<QProgressBar>(&m_dlg, IDC_PROGRESS_BAR); }
    QPushButton* Stop() const { return platform::ui::FindControlAs<QPushButton>(&m_dlg, IDC_PROGRESS_STOP); }
    void Post(uint32_t message, uintptr_t w = 0, intptr_t l = 0) { PostWindowMessage(&m_dlg, message, w, l); }
    // Hands out the queued messages at once, without an event loop, so the test decides when the
    // window sees them.
    static void Deliver() { QCoreApplication::sendPostedEvents(); }

    CQVXCommentProgressDlg m_dlg;
};

TEST_F(ProgressDlg, StartsAtTheTemplateText) {
    EXPECT_TRUE(m_dlg.isVisible());
    EXPECT_EQ(m_dlg.windowTitle(), ToQString(sjis("抽出状況")));
    // The form differs from the computed "0% (0/7)", which lets later tests tell an untouched
    // label from one refreshed at zero.
    EXPECT_EQ(Text(), " 0 %");
    EXPECT_EQ(Bar()->minimum(), 0);
    EXPECT_EQ(Bar()->maximum(), 100);
    EXPECT_EQ(Bar()->value(), 0);
    EXPECT_EQ(Stop()->text(), ToQString(sjis("中断")));
    EXPECT_TRUE(Stop()->isEnabled());
    EXPECT_FALSE(m_dlg.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(ProgressDlg, ShowsPercentAndCountsOfThePosition) {
    // The lower bound goes in the high 16 bits and the upper bound in the low 16, so this is 0 to
    // 7.
    Post(UM_PROGRESS_SETRANGE, (0u << 16) | 7u);
    Post(UM_PROGRESS_SETSTEP, 1, 1);
    Deliver();
    // Neither range nor step refreshes the text.
    EXPECT_EQ(Text(), " 0 %");
    Post(UM_PROGRESS_SETPOS, 0);
    Deliver();
    EXPECT_EQ(Text(), "0% (0/7)");
    for (int i = 0; i < 3; ++i) Post(UM_PROGRESS_STEP);
    Deliver();
    // 3 of 7 is 42.86 percent; the fraction is dropped, not rounded up to 43.
    EXPECT_EQ(Text(), "42% (3/7)");
    EXPECT_EQ(Bar()->maximum(), 7);
    EXPECT_EQ(Bar()->value(), 3);
    for (int i = 0; i < 4; ++i) Post(UM_PROGRESS_STEP);
    Deliver();
    EXPECT_EQ(Text(), "100% (7/7)");

    // The counts are divided by the divisor; the range is 16 bits.
    Post(UM_PROGRESS_SETRANGE, (0u << 16) | 100u);
    // Step 1, divisor 10: position 37 of 100 stays 37%, while the counts become 37 / 10 = 3 and
    // 100 / 10 = 10 in whole numbers.
    Post(UM_PROGRESS_SETSTEP, 1, 10);
    Post(UM_PROGRESS_SETPOS, 37);
    Deliver();
    EXPECT_EQ(Text(), "37% (3/10)");
    // Range 10 to 20; position 10 plus one step of 2 gives 12. The percentage counts from the
    // lower bound, (12 - 10) / (20 - 10) = 20%, but the text shows the plain position and upper
    // bound, 12/20.
    Post(UM_PROGRESS_SETRANGE, (10u << 16) | 20u);
    Post(UM_PROGRESS_SETSTEP, 2, 1);
    Post(UM_PROGRESS_SETPOS, 10);
    Post(UM_PROGRESS_STEP);
    Deliver();
    EXPECT_EQ(Text(), "20% (12/20)");
}

TEST_F(ProgressDlg, AWorkerDrivesItByPostedMessagesOnly) {
    std::thread worker([this]() {
        CQVXThread job;
        job.SetProgressWindow(&m_dlg);
        job.InitProgress(21014, 5, 1);
        job.StepProgress();
        job.StepProgress();
    });
    // Joining first makes sure that all the worker's posts are queued before anything is checked
    // or delivered.
    worker.join();
    // Nothing happened on the window until its own thread runs its events.
    EXPECT_EQ(Text(), " 0 %");
    Deliver();
    EXPECT_EQ(m_dlg.windowTitle(), ToQString(sjis("コメント情報の抽出状況")));
    EXPECT_EQ(Text(), "40% (2/5)");

    // A count of 0 shows a range of 1; larger counts keep their low 16 bits.
    std::thread again([this]() {
        CQVXThread job;
        job.SetProgressWindow(&m_dlg);
        job.InitProgress(0, 0, 1);
        job.StepProgress();
    });
    again.join();
    Deliver();
    EXPECT_EQ(Text(), "100% (1/1)");
    std::thread wide([this]() {
        CQVXThread job;
        job.SetProgressWindow(&m_dlg);
        // 65540 is 0x10004, so only 4 is left as the upper bound.
        job.InitProgress(0, 65536 + 4, 1);
    });
    wide.join();
    Deliver();
    EXPECT_EQ(Bar()->maximum(), 4);
}

TEST_F(ProgressDlg, StopSignalsTheNamedEventOnce) {
    platform::sync::NamedEvent job;
    // Takes the part of the job: a second handle on the window's event name, on which the press
    // must show up.
    job.Create(kEvent, false);
    EXPECT_FALSE(job.IsSet());
    QTest::mouseClick(Stop(), Qt::LeftButton);
    EXPECT_TRUE(job.IsSet());
    EXPECT_FALSE(Stop()->isEnabled());
    // The first press disabled the button, so a further click is refused.
    EXPECT_FALSE(platform::ui::ClickControl(&m_dlg, IDC_PROGRESS_STOP));
    // The window stays until its maker takes it down.
    EXPECT_TRUE(m_dlg.isVisible());
    EXPECT_TRUE(m_dlg.DestroyWindow());
    EXPECT_FALSE(m_dlg.isVisible());
}

TEST_F(ProgressDlg, EnterAndEscapeLeaveItOpen) {
    platform::sync::NamedEvent job;
    job.Create(kEvent, false);
    m_dlg.activateWindow();
    // With the focus on Stop, an Enter taken as a press would set the event. Visibility alone
    // would not show that, because a press leaves the window open.
    Stop()->setFocus();
    QTest::keyClick(&m_dlg, Qt::Key_Escape);
    QTest::keyClick(&m_dlg, Qt::Key_Return);
    QTest::keyClick(&m_dlg, Qt::Key_Enter);
    EXPECT_TRUE(m_dlg.isVisible());
    EXPECT_FALSE(job.IsSet());
}

TEST(ProgressDlgOwner, DisablesTheOwnerOnlyWhenAskedAndGivesItBack) {
    QWidget owner;
    owner.show();
    {
        CQVXCommentProgressDlg dlg;
        // 0 has the owner disabled while the window is up; 1, used further down, leaves it alone.
        ASSERT_EQ(dlg.Create(&owner, 0, kEvent), 1);
        EXPECT_FALSE(owner.isEnabled());
        // The window itself stays usable.
        EXPECT_TRUE(platform::ui::FindControl(&dlg, IDC_PROGRESS_STOP)->isEnabled());
        dlg.DestroyWindow();
        EXPECT_TRUE(owner.isEnabled());
    }
    {
        CQVXCommentProgressDlg dlg;
        ASSERT_EQ(dlg.Create(&owner, 0, kEvent), 1);
        EXPECT_FALSE(owner.isEnabled());
    }
    // The destructor takes the window down and gives the owner back too.
    EXPECT_TRUE(owner.isEnabled());
    {
        CQVXCommentProgressDlg dlg;
        ASSERT_EQ(dlg.Create(&owner, 1, kEvent), 1);
        EXPECT_TRUE(owner.isEnabled());
    }
    // An owner that was disabled already stays disabled.
    owner.setEnabled(false);
    {
        CQVXCommentProgressDlg dlg;
        ASSERT_EQ(dlg.Create(&owner, 0, kEvent), 1);
        // Taking the window down restores the state found at Create, rather than enabling the
        // owner regardless.
        dlg.DestroyWindow();
        EXPECT_FALSE(owner.isEnabled());
    }
}

TEST(ProgressDlgStop, WithoutAnEventNameTheStopButtonIsDisabled) {
    CQVXCommentProgressDlg dlg;
    // Create still succeeds without a name, but a press would have no event to signal.
    ASSERT_EQ(dlg.Create(nullptr, 1, nullptr), 1);
    EXPECT_FALSE(platform::ui::FindControl(&dlg, IDC_PROGRESS_STOP)->isEnabled());
}

}  // namespace
