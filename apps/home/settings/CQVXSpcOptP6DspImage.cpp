// The design sheet's screen layout page.
#include "apps/home/settings/CQVXSpcOptP6DspImage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/home/settings/QVXEditLimit.h"
#include "apps/home/settings/QVXImagePaths.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

// Shows the screen layout page: one field for a bitmap path with a browse button, and one check
// box. OnInitDialog fills the controls from m_strFile and m_nOutputFlag, so both must be set
// before the page is built. OnKillActive checks the path and copies the controls back into the
// members when the page is left.
CQVXSpcOptP6DspImage::CQVXSpcOptP6DspImage(CQVXSettingsHost* host, const Ids& ids)
    : CQVXSettingsPage(host, ids.page, sjis("画面レイアウト"), "HP_ADM_0435"), m_ids(ids) {}

bool CQVXSpcOptP6DspImage::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(ToQString(sjis("組み込みメディアファイル(&B)：")), this);
    m_pFile = MakeControl<QLineEdit>(this, m_ids.file, ToQString(m_strFile));
    QVXLimitEditBytes(m_pFile, QVXImagePaths::kMaxPath);
    // The buddy link makes the label's &B mnemonic move the focus to the path field.
    label->setBuddy(m_pFile);
    auto* row = new QHBoxLayout;
    row->addWidget(m_pFile, 1);
    auto* browse = MakeControl<QPushButton>(this, m_ids.browse, ToQString(sjis("参照(&F)...")));
    row->addWidget(browse);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addWidget(
        MakeControl<QCheckBox>(this, m_ids.output, ToQString(sjis("編集形式のイメージで出力する(&E)"))));
    layout->addStretch();
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    Check(m_ids.output, m_nOutputFlag != 0);
    return true;
}

void CQVXSpcOptP6DspImage::OnBrowse() {
    QVXImagePaths::BrowseBitmap(GetHost(), m_strFile, m_strStartFolder, m_pFile);
}

// An empty path skips the check, so the bitmap is optional. A refusal returns before either member
// is written, and the focus goes back to the field.
bool CQVXSpcOptP6DspImage::OnKillActive() {
    const std::string path = platform::ui::FromQString(m_pFile->text());
    if (!path.empty()) {
        const char* refusal = nullptr;
        const std::string checked = QVXImagePaths::CheckBitmap(path, false, &refusal);
        if (refusal) {
            Message(refusal);
            m_pFile->setFocus();
            return false;
        }
        m_pFile->setText(ToQString(checked));
    }
    // Reads the field again because checked exists only for a path that is not empty.
    m_strFile = platform::ui::FromQString(m_pFile->text());
    m_nOutputFlag = IsChecked(m_ids.output) ? 1 : 0;
    return true;
}
