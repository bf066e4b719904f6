// The picture shown over the main window while it comes up: it goes after
// five seconds or at the first key or mouse-button press, which it consumes.
#pragma once

#include <QPixmap>
#include <QWidget>

class CQVXSplashWnd : public QWidget {
public:
    // The splash picture's resource number.
    static constexpr int IDB_SPLASH = 234;
    static constexpr int kTimerId = 1;
    static constexpr int kShowMilliseconds = 5000;

    static void EnableSplashScreen(bool enable);
    static void ShowSplashScreen(QWidget* parent = nullptr);
    // True when the event was a press that removed the splash.
    static bool PreTranslateAppMessage(QEvent* event);
    static void HideSplashScreen();
    // The splash on screen, or none.
    static CQVXSplashWnd* GetCurrent();
    // The main window's clean-up: a splash still on screen goes without a word.
    static void DestroyCurrent();

    // The picture of a bitmap resource; null for an unknown number.
    static QPixmap LoadBitmap(int id);

    int GetTimerInterval() const { return m_nTimerInterval; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    CQVXSplashWnd();
    ~CQVXSplashWnd() override;
    bool Create(QWidget* parent);
    void OnTimer();
    static void Remove(bool later);

    QPixmap m_Bitmap;
    int m_nTimer = 0;
    int m_nTimerInterval = 0;
};
