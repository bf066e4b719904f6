// The splash window: one at a time, removed by its timer, the first input
// (through an application event filter) or the main window's end.
#include "apps/home/maindlg/CQVXSplashWnd.h"

#include <QApplication>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimerEvent>

#include "apps/home/app/CQVHOMEApp.h"

namespace {

// The process-wide splash state of the program: enabled once by the main
// dialog; at most one splash exists.
bool g_bSplashEnabled = false;
CQVXSplashWnd* g_pCurrentSplash = nullptr;

// Routes the first press anywhere in the program to the splash.
class SplashInputFilter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        return CQVXSplashWnd::PreTranslateAppMessage(event);
    }
};

SplashInputFilter* InputFilter() {
    static SplashInputFilter* filter = new SplashInputFilter;
    return filter;
}

}  // namespace

void CQVXSplashWnd::EnableSplashScreen(bool enable) {
    g_bSplashEnabled = enable;
}

CQVXSplashWnd* CQVXSplashWnd::GetCurrent() {
    return g_pCurrentSplash;
}

QPixmap CQVXSplashWnd::LoadBitmap(int id) {
    if (id != IDB_SPLASH) return {};
    // The program's own picture: its name on a blue field.
    QPixmap picture(420, 240);
    QPainter painter(&picture);
    QLinearGradient field(0, 0, 0, picture.height());
    field.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    field.setColorAt(1, QColor(0x0b, 0x23, 0x45));
    painter.fillRect(picture.rect(), field);
    painter.setPen(Qt::white);
    QFont title = painter.font();
    title.setPointSize(22);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(0, 60, picture.width(), 50), Qt::AlignCenter, QStringLiteral("BALDORE QV-MIRVEL"));
    QFont sub = painter.font();
    sub.setPointSize(11);
    sub.setBold(false);
    painter.setFont(sub);
    painter.drawText(QRect(0, 130, picture.width(), 30), Qt::AlignCenter,
                     QString::fromUtf8("COBOL資産ドキュメント生成"));
    painter.setPen(QColor(0x9f, 0xc0, 0xe8));
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}

CQVXSplashWnd::CQVXSplashWnd() = default;

CQVXSplashWnd::~CQVXSplashWnd() {
    if (g_pCurrentSplash == this) g_pCurrentSplash = nullptr;
}

void CQVXSplashWnd::ShowSplashScreen(QWidget* parent) {
    if (!g_bSplashEnabled || g_pCurrentSplash) return;
    auto* splash = new CQVXSplashWnd;
    g_pCurrentSplash = splash;
    if (!splash->Create(parent)) {
        delete splash;
        return;
    }
    qApp->installEventFilter(InputFilter());
    splash->repaint();
}

bool CQVXSplashWnd::Create(QWidget* parent) {
    m_Bitmap = LoadBitmap(IDB_SPLASH);
    if (m_Bitmap.isNull()) return false;
    setParent(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCursor(Qt::ArrowCursor);
    setFixedSize(m_Bitmap.size());
    // Centred on the screen the window comes up on.
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) move(screen->availableGeometry().center() - rect().center());
    show();
    m_nTimerInterval = kShowMilliseconds;
    m_nTimer = startTimer(m_nTimerInterval);
    return true;
}

void CQVXSplashWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_Bitmap);
}

void CQVXSplashWnd::timerEvent(QTimerEvent*) {
    OnTimer();
}

void CQVXSplashWnd::OnTimer() {
    HideSplashScreen();
}

bool CQVXSplashWnd::PreTranslateAppMessage(QEvent* event) {
    if (!g_pCurrentSplash || !event) return false;
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress: HideSplashScreen(); return true;
        default: return false;
    }
}

void CQVXSplashWnd::DestroyCurrent() {
    Remove(false);
}

void CQVXSplashWnd::Remove(bool later) {
    if (!g_pCurrentSplash) return;
    qApp->removeEventFilter(InputFilter());
    CQVXSplashWnd* splash = g_pCurrentSplash;
    g_pCurrentSplash = nullptr;
    splash->killTimer(splash->m_nTimer);
    splash->hide();
    // A press that hides the splash may be on its way to the splash itself.
    if (later)
        splash->deleteLater();
    else
        delete splash;
}

void CQVXSplashWnd::HideSplashScreen() {
    if (g_pCurrentSplash) {
        QWidget* owner = g_pCurrentSplash->parentWidget();
        Remove(true);
        if (owner) owner->repaint();
    }
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (app && app->m_bDefaultSystem && app->m_pMessageMap)
        app->m_pMessageMap->ShowMessageWindow("MS_TOP_INF_0730");
}
