// Keyboard and language of the dialogs: the control a label's letter
// reaches, by the layout the label sits in, and Alt+letter moving the focus
// there; the first input of a page; Qt's own Japanese texts.
#include "platform/ui/mnemonic.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "platform/ui/app_start.h"
#include "platform/ui/dialog.h"
#include "platform/ui/file_dialog.h"

using namespace platform::ui;

namespace {

// The three ways the suite's dialogs place a label before its field, with
// the fields made before their labels as a form row does it.
class Labelled : public Dialog {
protected:
    bool OnInitDialog() override {
        auto* layout = new QVBoxLayout(this);
        auto* form = new QFormLayout;
        auto* path = MakeControl<QLineEdit>(this, 1);
        auto* browse = MakeControl<QPushButton>(this, 2, QString("Browse"));
        auto* row = new QHBoxLayout;
        row->addWidget(path);
        row->addWidget(browse);
        form->addRow(QString::fromUtf8("ファイル名(&N)："), row);
        form->addRow(QString::fromUtf8("コメント(&C)："), MakeControl<QLineEdit>(this, 3));
        layout->addLayout(form);
        auto* grid = new QGridLayout;
        auto* combo = MakeControl<QComboBox>(this, 4);
        grid->addWidget(new QLabel(QString::fromUtf8("方法(&O):"), this), 0, 0);
        grid->addWidget(combo, 0, 1);
        grid->addWidget(new QLabel(QString::fromUtf8("パターン(&E):"), this), 1, 0);
        grid->addWidget(MakeControl<QLineEdit>(this, 5), 1, 1);
        layout->addLayout(grid);
        auto* box = new QHBoxLayout;
        box->addWidget(new QLabel(QString::fromUtf8("一覧(&L)："), this));
        box->addWidget(MakeControl<QLineEdit>(this, 6));
        layout->addLayout(box);
        // A literal ampersand is no mnemonic.
        layout->addWidget(new QLabel(QString("A && B"), this));
        MakeControl<QLineEdit>(this, 7);
        return true;
    }
};

TEST(Mnemonics, EveryLabelReachesTheFieldItNames) {
    Labelled dialog;
    ASSERT_TRUE(dialog.Create());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::setActiveWindow(&dialog);
    const struct {
        Qt::Key key;
        int field;
    } keys[] = {{Qt::Key_N, 1}, {Qt::Key_C, 3}, {Qt::Key_O, 4}, {Qt::Key_E, 5}, {Qt::Key_L, 6}};
    for (const auto& k : keys) {
        QTest::keyClick(&dialog, k.key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), dialog.GetDlgItem(k.field)) << k.field;
    }
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() == "A && B") {
            EXPECT_EQ(label->buddy(), nullptr);
        }
    }
}

TEST(Mnemonics, TheFirstInputOfAPageIsItsFirstEnabledFieldOrTheCheckedRadio) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* off = new QLineEdit(&page);
    off->setEnabled(false);
    auto* first = new QRadioButton("a", &page);
    auto* second = new QRadioButton("b", &page);
    layout->addWidget(new QLabel("x", &page));
    layout->addWidget(off);
    layout->addWidget(first);
    layout->addWidget(second);
    EXPECT_EQ(FirstInput(&page), first);
    second->setChecked(true);
    EXPECT_EQ(FirstInput(&page), second);
}

}  // namespace

namespace {

// Qt's own texts (its file and folder dialogs) come in Japanese under a
// Japanese locale, from the distribution's translations.
TEST(QtTranslations, AJapaneseLocaleLoadsQtsOwnJapaneseTexts) {
    const QString source = "Look in:";
    QLocale::setDefault(QLocale(QLocale::English));
    EXPECT_FALSE(LoadQtTranslations());
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    ASSERT_TRUE(LoadQtTranslations()) << "scripts/setup installs qt6-translations-l10n";
    const QString shown = QCoreApplication::translate("QFileDialog", "Look in:");
    EXPECT_NE(shown, source);
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.unicode() >= 0x3000; }))
        << shown.toStdString();
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    QLocale::setDefault(QLocale::system());
}

// The file dialog as the user sees it under a Japanese locale: a folder's
// kind in the list is Japanese, and so are the kinds of file offered.
TEST(QtTranslations, TheFileDialogListsFoldersAndKindsInJapanese) {
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    ASSERT_TRUE(LoadQtTranslations());
    qvtest::TempDir dir;
    std::filesystem::create_directory(dir.path() / "src");
    qvtest::WriteFile(dir.file("targets.txt"), "e\r\n");
    FileDialog request(
        true, nullptr, nullptr, OFN_FILEMUSTEXIST,
        platform::text::sjis("対象リストファイル(*.txt)|*.txt|すべてのファイル(*.*)|*.*||").c_str());
    request.SetInitialFolder(dir.str());
    QFileDialog dialog;
    request.SetUpQtDialog(dialog);
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    const QModelIndex folder = model->index(QString::fromStdString(dir.str()));
    for (int i = 0; i < 500 && model->rowCount(folder) < 2; ++i) QTest::qWait(10);
    const QModelIndex src = model->index(QString::fromStdString((dir.path() / "src").string()), 2);
    EXPECT_EQ(model->data(src).toString().toStdString(), "フォルダ");
    const QModelIndex drive = model->index(QStringLiteral("/"), 2);
    EXPECT_EQ(model->data(drive).toString().toStdString(), "ドライブ");
    EXPECT_EQ(dialog.nameFilters(), (QStringList{QString::fromUtf8("対象リストファイル(*.txt)"),
                                                 QString::fromUtf8("すべてのファイル(*.*)")}));
    EXPECT_EQ(dialog.findChild<QComboBox*>("fileTypeCombo")->currentText().toStdString(),
              "対象リストファイル(*.txt)");
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    QLocale::setDefault(QLocale::system());
}

}  // namespace

namespace {

// A wrapped label under a layout that narrows it keeps every line: its
// height follows its width.
TEST(WrappedLabels, KeepTheHeightTheirTextNeeds) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* label = new QLabel(QString::fromUtf8("指定されたCOBOL開発資産より、保守用データベースを生成します。"
                                               "生成する環境は以下のようになっています。確認してください。"),
                             &page);
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addWidget(new QLineEdit(&page), 1);
    KeepWrappedLabelsWhole(&page);
    page.resize(220, 300);
    page.show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    page.resize(160, 300);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
}

}  // namespace
