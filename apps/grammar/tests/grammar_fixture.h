// Test fixture of the grammar editor: a program folder with a catalogue
// whose texts are the ids (so that a shown message tells which it is), a
// private registry, and helpers that answer every modal run by script and
// drive the form through its control ids.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/grammar/CFlxEditDoc.h"
#include "apps/grammar/CFlxEditView.h"
#include "apps/grammar/CMainFrame.h"
#include "apps/grammar/CQVGRAMMARApp.h"
#include "foundation/message/CQVXDLGMessageBox.h"
#include "foundation/message/CQVXMessageInformationMap.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/qt_text.h"

namespace grammartest {

namespace fs = std::filesystem;
using platform::text::sjis;
using platform::ui::FindControlAs;
using platform::ui::FromQString;
using platform::ui::ToQString;

using Messages = std::vector<std::string>;

class GrammarTest : public ::testing::Test {
protected:
    using Driver = std::function<void(platform::ui::Dialog&)>;

    GrammarTest() {
        WriteCatalogue(program.str());
        app.m_strProgramFolder = program.str();
        Arm();
    }
    ~GrammarTest() override {
        platform::ui::ClearDialogScripts();
        platform::ui::ClearFileDialogScripts();
    }

    // A catalogue of every editor message: the text is the id, followed by
    // " %s" for the messages formatted with an argument; the styles are the
    // real catalogue's.
    static void WriteCatalogue(const std::string& folder) {
        const std::string real = qvtest::SourceDir() + "/product/";
        CQVXMessageInformationMap messages(real, real + "MSGFILE.CSV");
        std::string csv =
            sjis("メッセージID,種別,メッセージ,補足,スタイル,ヘルプ種別,ヘルプアドレス") + "\r\n";
        auto add = [&](const std::string& id) {
            const CQVXMessageInformation* e = messages.Lookup(id);
            EXPECT_NE(e, nullptr) << id;
            const std::string text = messages.GetMessage(id);
            const bool withArg = text.find("%s") != std::string::npos;
            csv += id + "," + (e ? e->GetMessageType() : "") + "," + id + (withArg ? " %s" : "") + ",," +
                   std::to_string(e ? e->GetMessageStyle() : 0) + ",0,\r\n";
        };
        add("MS_GRM_0001");
        add("MS_GRM_0002");
        for (int i = 1; i <= 62; ++i) add(platform::text::Format("MS_GRM_ERR_%04d", i));
        qvtest::WriteFile(folder + "/msgfile.csv", csv);
        fs::copy_file(real + "HELPFILE.CSV", folder + "/helpfile.csv", fs::copy_options::overwrite_existing);
        // The help pages the build writes, as the installation has them.
        fs::copy(qvtest::BuildBinDir() + "/../product/help", folder + "/help",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    // Scripts for the next modal runs: a message box is recorded and
    // answered from `answers` ("yes", "no"; OK when empty); any other
    // dialog is handed to the next driver.
    void Arm() {
        platform::ui::ClearDialogScripts();
        for (int i = 0; i < 400; ++i)
            platform::ui::PushDialogScript([this](platform::ui::Dialog& dialog) { Answer(dialog); });
    }

    void Answer(platform::ui::Dialog& dialog) {
        if (auto* text = FindControlAs<QPlainTextEdit>(&dialog, CQVXDLGMessageBox::IDC_EDIT_MESSAGE);
            text && dialog.GetTemplateId() == CQVXDLGMessageBox::IDD) {
            shown.push_back(FromQString(text->toPlainText()));
            std::string answer = answers.empty() ? "" : answers.front();
            if (!answers.empty()) answers.pop_front();
            const QString caption = answer == "yes"  ? QString::fromUtf8("はい")
                                    : answer == "no" ? QString::fromUtf8("いいえ")
                                                     : QString();
            for (QPushButton* b : dialog.findChildren<QPushButton*>())
                if (!caption.isEmpty() && b->text() == caption && b->isVisible()) {
                    b->click();
                    return;
                }
            platform::ui::ClickControl(&dialog, CQVXDLGMessageBox::IDC_BUTTON_MIDDLE);
            return;
        }
        ASSERT_FALSE(drivers.empty()) << "an unexpected dialog " << dialog.GetTemplateId();
        Driver d = drivers.front();
        drivers.pop_front();
        d(dialog);
    }

    // The messages shown since the last call.
    Messages Shown() {
        Messages m;
        m.swap(shown);
        return m;
    }

    bool Start(const std::vector<std::string>& args) { return app.InitInstance(args); }
    CFlxEditView* View() const { return app.GetView(); }
    CFlxEditDoc* Doc() const { return app.GetDocument(); }

    template <class T = QWidget>
    T* Ctl(int id) const {
        return FindControlAs<T>(View(), id);
    }
    QTreeWidget* Tree() const { return Ctl<QTreeWidget>(1000); }

    // The item reached from the top item by child indexes.
    QTreeWidgetItem* Item(std::initializer_list<int> path) const {
        QTreeWidgetItem* it = Tree()->topLevelItem(0);
        for (int i : path) it = it ? it->child(i) : nullptr;
        return it;
    }
    void Select(QTreeWidgetItem* item) const { Tree()->setCurrentItem(item); }
    std::string SelectedText() const {
        QTreeWidgetItem* it = Tree()->currentItem();
        return it ? FromQString(it->text(0)) : "(none)";
    }

    // The tree as "name{child child}" from the top item.
    static std::string Dump(QTreeWidgetItem* item) {
        if (!item) return "-";
        std::string s = platform::text::ToUtf8(FromQString(item->text(0)));
        if (item->childCount()) {
            s += "{";
            for (int i = 0; i < item->childCount(); ++i) s += (i ? " " : "") + Dump(item->child(i));
            s += "}";
        }
        return s;
    }
    std::string TreeDump() const { return Dump(Tree()->topLevelItem(0)); }

    void Click(int id) const {
        auto* b = Ctl<QAbstractButton>(id);
        ASSERT_NE(b, nullptr) << id;
        ASSERT_TRUE(b->isEnabled()) << id << " is disabled";
        b->click();
    }
    bool Enabled(int id) const {
        QWidget* w = Ctl(id);
        return w && w->isEnabled();
    }
    bool Checked(int id) const {
        auto* b = Ctl<QAbstractButton>(id);
        return b && b->isChecked();
    }
    std::string Text(int id) const {
        auto* e = Ctl<QLineEdit>(id);
        return e ? FromQString(e->text()) : "";
    }

    // The user enters a field and types (CP932 text).
    void Type(int id, const std::string& text) const {
        auto* e = Ctl<QLineEdit>(id);
        ASSERT_NE(e, nullptr) << id;
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(e, &in);
        e->setText(ToQString(text));
    }
    // The user leaves the field by Tab.
    void Leave(int id) const {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(Ctl(id), &out);
    }
    void TypeAndLeave(int id, const std::string& text) const {
        Type(id, text);
        Leave(id);
    }

    qvtest::TempRegistry registry;
    qvtest::TempDir program;
    qvtest::TempDir dir;
    CQVGRAMMARApp app;
    Messages shown;
    std::deque<std::string> answers;
    std::deque<Driver> drivers;
};

}  // namespace grammartest
