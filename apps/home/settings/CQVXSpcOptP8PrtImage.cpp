// The design sheet's form layout page.
#include "apps/home/settings/CQVXSpcOptP8PrtImage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/home/settings/QVXEditLimit.h"
#include "apps/home/settings/QVXImagePaths.h"
#include "foundation/check/CQVXNameCheck.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

// Shows the form layout page: overlay folders with their extension, an embedded bitmap and one
// check box. The setters load the members, OnInitDialog copies them into the controls, and the two
// browse handlers pass a field on to be filled. OnKillActive checks the controls and copies them
// back; each check that fails goes through Refuse, which keeps the page open.
CQVXSpcOptP8PrtImage::CQVXSpcOptP8PrtImage(CQVXSettingsHost* host, const Ids& ids)
    : CQVXSettingsPage(host, ids.page, sjis("帳票レイアウト"), "HP_ADM_0437"),
      m_ids(ids),
      m_strExt(sjis("OVD")) {}

bool CQVXSpcOptP8PrtImage::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        MakeControl<QCheckBox>(this, m_ids.output, ToQString(sjis("編集形式のイメージで出力する(&I)"))));
    auto* grid = new QGridLayout;
    m_pFolder = MakeControl<QLineEdit>(this, m_ids.folder, ToQString(m_strFolder));
    QVXLimitEditBytes(m_pFolder, kMaxFolders);
    m_pExt = MakeControl<QLineEdit>(this, m_ids.ext, ToQString(m_strExt));
    QVXLimitEditBytes(m_pExt, kMaxExt);
    // Typed letters become lower case.
    connect(m_pExt, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText moves the cursor to the end, so the position is saved and put back; otherwise
        // typing in the middle of the text would jump. textEdited is sent for the user's edits and
        // not for setText, so this does not call itself. The initial OVD therefore stays in
        // capitals until the field is edited: deleting its last letter leaves ov.
        const int at = m_pExt->cursorPosition();
        m_pExt->setText(text.toLower());
        m_pExt->setCursorPosition(at);
    });
    m_pFile = MakeControl<QLineEdit>(this, m_ids.file, ToQString(m_strFile));
    QVXLimitEditBytes(m_pFile, QVXImagePaths::kMaxPath);
    // One entry for each grid row. A button id of 0 means the row has no browse button, as for the
    // extension, and its text is then not read.
    const struct {
        const char* label;
        QLineEdit* edit;
        int button;
        const char* text;
    } rows[] = {{"オーバレイ格納フォルダ(&F)：", m_pFolder, m_ids.browseFolder, "参照(&V)..."},
                {"オーバレイ拡張子(&O)：", m_pExt, 0, nullptr},
                {"組み込みメディアファイル(&M)：", m_pFile, m_ids.browseFile, "参照(&S)..."}};
    int r = 0;
    for (const auto& row : rows) {
        auto* label = new QLabel(ToQString(sjis(row.label)), this);
        label->setBuddy(row.edit);
        grid->addWidget(label, r, 0);
        grid->addWidget(row.edit, r, 1);
        if (row.button)
            grid->addWidget(MakeControl<QPushButton>(this, row.button, ToQString(sjis(row.text))), r, 2);
        ++r;
    }
    layout->addLayout(grid);
    layout->addStretch();
    // The buttons are looked up by id because the loop above keeps no pointer to them, so these
    // connections have to come after it.
    connect(GetDlgItemAs<QPushButton>(m_ids.browseFolder), &QPushButton::clicked, this,
            [this] { OnBrowseFolder(); });
    connect(GetDlgItemAs<QPushButton>(m_ids.browseFile), &QPushButton::clicked, this,
            [this] { OnBrowseFile(); });
    Check(m_ids.output, m_nOutputFlag != 0);
    return true;
}

void CQVXSpcOptP8PrtImage::OnBrowseFolder() {
    QVXImagePaths::BrowseOverlayFolder(GetHost(), this, m_strFolder, m_strStartFolder, m_pFolder);
}

void CQVXSpcOptP8PrtImage::OnBrowseFile() {
    QVXImagePaths::BrowseBitmap(GetHost(), m_strFile, m_strStartFolder, m_pFile);
}

// Returns false in every case, so OnKillActive can return the call itself. An empty text selects
// the form of Message without an inserted text.
bool CQVXSpcOptP8PrtImage::Refuse(const char* id, QLineEdit* edit, const std::string& text) {
    if (text.empty())
        Message(id);
    else
        Message(id, text);
    edit->setFocus();
    return false;
}

bool CQVXSpcOptP8PrtImage::OnKillActive() {
    std::string folders = platform::ui::FromQString(m_pFolder->text());
    if (!folders.empty()) {
        CQVXNameCheck check;
        // Codes 1, 2, 3 and 6 share one message. A code without a case here lets the checks go on.
        switch (check.SomeFolderCheck(folders)) {
            case 4: return Refuse("MS_ADM_0106", m_pFolder);
            case 5: return Refuse("MS_COM_0105", m_pFolder);
            case 1:
            case 2:
            case 3:
            case 6: return Refuse("MS_ADM_0108", m_pFolder);
            default: break;
        }
        m_pFolder->setText(ToQString(folders));
        // The extension is tested only when overlay folders are given. With an empty folder field
        // it is stored as it stands, even if it is empty.
        const std::string ext = platform::ui::FromQString(m_pExt->text());
        const std::string label = sjis("オーバレイ拡張子");
        CQVXSettingsHost* host = GetHost();
        // Without a host the bare label serves as the text, so Refuse still gets one that is not
        // empty.
        if (ext.empty())
            return Refuse("MS_COM_0115", m_pExt, host ? host->FormatMessage("MS_COM_0115", label) : label);
        if (!check.CheckStrAlnum(ext))
            return Refuse("MS_COM_0111", m_pExt, host ? host->FormatMessage("MS_COM_0111", label) : label);
    }
    const std::string path = platform::ui::FromQString(m_pFile->text());
    if (!path.empty()) {
        const char* refusal = nullptr;
        const std::string checked = QVXImagePaths::CheckBitmap(path, true, &refusal);
        if (refusal) return Refuse(refusal, m_pFile);
        m_pFile->setText(ToQString(checked));
    }
    // The members are written only after the last check. If the bitmap is refused, the folder
    // field may already show its rewritten text while all four members keep their old values.
    m_strFolder = platform::ui::FromQString(m_pFolder->text());
    m_strExt = platform::ui::FromQString(m_pExt->text());
    m_strFile = platform::ui::FromQString(m_pFile->text());
    m_nOutputFlag = IsChecked(m_ids.output) ? 1 : 0;
    return true;
}
