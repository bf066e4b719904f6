// The geometry check finds what a person would see wrong and nothing in a
// sound window.
#include "platform/ui/testing/layout_check.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

using platform::ui::testing::ShownLayoutFaults;

// Builds small windows, sound and faulty, and compares the lines ShownLayoutFaults returns for
// them. The faulty ones place their controls by hand, since a layout would give them the room they
// need. Fault lines follow the order in which the controls were created, with a fault of the
// window itself first, and the tests rely on that when they pick a line by its index.
TEST(LayoutCheck, ASoundWindowHasNoFaults) {
    QWidget window;
    window.setWindowTitle("sound");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QString::fromUtf8("データベースファイル名(&N)："), &window));
    layout->addWidget(new QCheckBox(QString::fromUtf8("サブフォルダも対象にする(&S)"), &window));
    layout->addWidget(new QPushButton(QString::fromUtf8("参照(&B)..."), &window));
    EXPECT_EQ(ShownLayoutFaults(&window), std::vector<std::string>{});
}

TEST(LayoutCheck, CutCaptionsAndControlsOutsideAreFaults) {
    QWidget window;
    window.setWindowTitle("faulty");
    window.resize(200, 100);
    auto* label = new QLabel(QString::fromUtf8("とても長いラベルの文字列がここに入ります"), &window);
    label->setGeometry(0, 0, 40, 20);
    auto* check = new QCheckBox(QString::fromUtf8("長いチェックボックスの文字列"), &window);
    check->setGeometry(0, 30, 30, 20);
    auto* outside = new QPushButton("x", &window);
    // Reaches x = 240 and y = 110 in a window of 200 x 100. Its short text fits, so the position
    // is its only fault.
    outside->setGeometry(180, 80, 60, 30);
    const std::vector<std::string> faults = ShownLayoutFaults(&window);
    // Stops the test on a wrong count, because the lines below index into the vector.
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_NE(faults[0].find("QLabel"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("QCheckBox"), std::string::npos) << faults[1];
    EXPECT_NE(faults[2].find("lies outside the window"), std::string::npos) << faults[2];
}

// A tool bar's button draws its icon only; its text is the tip. With the
// text shown it must fit.
TEST(LayoutCheck, IconOnlyToolButtonsNeedNoRoomForTheirText) {
    QWidget window;
    window.setWindowTitle("tools");
    window.resize(200, 100);
    QPixmap glyph(16, 16);
    glyph.fill(Qt::blue);
    // A new QToolButton shows only its icon by default, so this one is left out of the text check
    // although it has a text.
    auto* icon = new QToolButton(&window);
    icon->setText(QString::fromUtf8("再生成(&R)"));
    icon->setIcon(QIcon(glyph));
    icon->setGeometry(0, 0, 24, 24);
    auto* text = new QToolButton(&window);
    text->setText(QString::fromUtf8("再生成(&R)"));
    text->setIcon(QIcon(glyph));
    // The style is the difference that counts here: text, icon and size match the first button,
    // but now the text is drawn and 24 px are too few.
    text->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    text->setGeometry(0, 30, 24, 24);
    const std::vector<std::string> faults = ShownLayoutFaults(&window);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("QToolButton"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("has 24"), std::string::npos) << faults[0];
}

TEST(LayoutCheck, AWindowLargerThanTheScreenIsAFault) {
    QWidget window;
    window.setWindowTitle("huge");
    // Far larger than any usual screen, so the result does not hang on the screen the test runs
    // with.
    window.resize(20000, 20000);
    const std::vector<std::string> faults = ShownLayoutFaults(&window);
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults[0].find("is not inside the screen"), std::string::npos) << faults[0];
}

}  // namespace
