// Shared parts of the database maintenance dialogs.
#include "apps/sysadmin/dialogs/QVXSmdbDialog.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "apps/sysadmin/app/CQVSYSADMINApp.h"
#include "dbgen/dbbuild/CQVXDbPropSheet.h"
#include "platform/text/sjis.h"
#include "platform/ui/control_id.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_text.h"

// Forwards the maintenance dialogs' messages and help to the running program object and path
// splitting to the property sheet, and builds their common button row. With no program object up,
// a message returns 0 and help does nothing, so callers must not take 0 for a user's answer.
int QVXSmdbMessage(const std::string& id) {
    CQVSYSADMINApp* app = CQVSYSADMINApp::GetApp();
    return app ? app->ShowMessageWindow(id) : 0;
}

void QVXSmdbHelp(const std::string& id) {
    if (CQVSYSADMINApp* app = CQVSYSADMINApp::GetApp()) app->ShowHelpWindow(id);
}

// onOk is a plain function pointer, so it cannot capture state and has to work from the dialog it
// receives. helpId is copied into the Help handler because the click comes after this function has
// returned.
void QVXSmdbAddButtons(platform::ui::Dialog* dialog, QBoxLayout* layout, const std::string& helpId,
                       void (*onOk)(platform::ui::Dialog*)) {
    using platform::text::sjis;
    using platform::ui::MakeControl;
    using platform::ui::ToQString;
    auto* ok = MakeControl<QPushButton>(dialog, platform::ui::IDOK, QString("OK"));
    auto* cancel = MakeControl<QPushButton>(dialog, platform::ui::IDCANCEL, ToQString(sjis("キャンセル")));
    auto* help = MakeControl<QPushButton>(dialog, IDC_SMDB_HELP, ToQString(sjis("ヘルプ")));
    ok->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    layout->addLayout(row);
    // The dialog is the context object, so the connection ends with it.
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, onOk] { onOk(dialog); });
    QObject::connect(cancel, &QPushButton::clicked, dialog,
                     [dialog] { dialog->EndDialog(platform::ui::IDCANCEL); });
    QObject::connect(help, &QPushButton::clicked, dialog, [helpId] { QVXSmdbHelp(helpId); });
}

std::string QVXSmdbFileName(const std::string& path) {
    return CQVXDbPropSheet::SplitDbPath(path, 0);
}

std::string QVXSmdbFolder(const std::string& path) {
    return CQVXDbPropSheet::SplitDbPath(path, 1);
}
