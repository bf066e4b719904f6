// The progress window of a printing run (dialog 22766): the clip and the
// status text.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class QMovie;

class CQVXProgressDlg : public platform::ui::Dialog {
public:
    explicit CQVXProgressDlg(const std::string& clipPath, QWidget* parent = nullptr);
    ~CQVXProgressDlg() override;

    // Modeless, visible at once and in front.
    bool Create(int templateId);
    // The finished text, and the clip stops.
    void SetFinished();
    void DestroyWindow();

    bool IsPlaying() const;
    std::string GetStatusText() const;

    std::string m_strClipPath;
    std::string m_strStatus;

protected:
    bool OnInitDialog() override;
    // No close box: the run cannot be broken off.
    void OnCancel() override {}

private:
    QMovie* m_pMovie = nullptr;
};
