// The printing run's progress window.
#include "apps/printmgr/CQVXProgressDlg.h"

#include <QApplication>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/printmgr/QVPrintMgrResource.h"
#include "platform/fs/files.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::ui::MakeControl;
using platform::ui::ToQString;

// Shows a clip and a status line while documents are printed. Create puts the window up and
// returns, OnInitDialog builds the controls and starts the clip, SetFinished swaps the text, and
// DestroyWindow hides the window. The clip is optional: m_pMovie stays null without a playable
// one, and the methods that use it later test for that.
CQVXProgressDlg::CQVXProgressDlg(const std::string& clipPath, QWidget* parent)
    : Dialog(parent, IDD_PROGRESS), m_strClipPath(clipPath) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(ToQString(platform::text::sjis("ドキュメント印刷（状態表示）")));
}

CQVXProgressDlg::~CQVXProgressDlg() = default;

bool CQVXProgressDlg::Create(int templateId) {
    if (!Dialog::Create(templateId)) return false;
    raise();
    activateWindow();
    // Create returns without entering a modal loop, so the pending events are run once here to get
    // the window painted before the caller goes on.
    QApplication::processEvents();
    return true;
}

bool CQVXProgressDlg::OnInitDialog() {
    auto* clip = MakeControl<QLabel>(this, IDC_ANIMATE);
    clip->setAlignment(Qt::AlignCenter);
    clip->setMinimumSize(120, 80);
    auto* status = MakeControl<QLabel>(this, IDC_STATIC_STATUS);
    status->setAlignment(Qt::AlignCenter);
    auto* ok = MakeControl<QPushButton>(this, platform::ui::IDOK, QStringLiteral("OK"));
    ok->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(clip);
    layout->addWidget(status);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    resize(300, 180);

    m_strStatus = QVPrintMgrLoadString(IDS_PRINTING);
    // The clip is found by its content, whatever its name says.
    auto* movie = new QMovie(platform::ui::PathToQString(m_strClipPath), QByteArray(), this);
    // A missing or unplayable clip does not keep the dialog from opening. The movie is deleted at
    // once and m_pMovie stays null, so IsPlaying gives false.
    if (!platform::fs::IsFile(m_strClipPath) || !movie->isValid()) {
        delete movie;
        return true;
    }
    m_pMovie = movie;
    clip->setMovie(m_pMovie);
    m_pMovie->start();
    status->setText(ToQString(m_strStatus));
    return true;
}

void CQVXProgressDlg::SetFinished() {
    m_strStatus = QVPrintMgrLoadString(IDS_PRINT_FINISHED);
    if (auto* status = GetDlgItemAs<QLabel>(IDC_STATIC_STATUS)) status->setText(ToQString(m_strStatus));
    if (m_pMovie) m_pMovie->stop();
    QApplication::processEvents();
}

// Only stops the clip and hides the window; the controls live on, so GetStatusText can still read
// the label afterwards.
void CQVXProgressDlg::DestroyWindow() {
    if (m_pMovie) m_pMovie->stop();
    hide();
}

bool CQVXProgressDlg::IsPlaying() const {
    return m_pMovie && m_pMovie->state() == QMovie::Running;
}

std::string CQVXProgressDlg::GetStatusText() const {
    auto* status = GetDlgItemAs<QLabel>(IDC_STATIC_STATUS);
    return status ? platform::ui::FromQString(status->text()) : std::string();
}
