/*
 * Builds the about window, choosing at construction between a plain panel of credit labels and a
 * GL credits scene. With the scene, each non-spontaneous showing starts the music and a delay
 * whose end resets the credits state and starts a 1 ms render timer. Hiding stops all three, and
 * FormDestroy frees the scene under the panel's context.
 */
#include "ui/QteAboutWindow.h"

#include "brgui/HostBinding.h"
#include "brgui/UIXFont.h"
#include "core/BuildNumber.h"
#include "core/FileSystem.h"
#include "engine/GLContext.h"
#include "ui/AboutMusic.h"
#include "ui/CreditsScene.h"
#include "ui/CreditsState.h"
#include "views/GLPanel.h"

#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include <cstdio>

TQteAboutWindow* qteAboutWindow = nullptr;

namespace
{
constexpr const char* VERSION_TEXT = "0.415";

// The plain panel's credits, under the build label.
const char* const BORING_CREDITS[] = {
    "Источники вдохновения: редакторы уровней прошлых лет",
    "Среда разработки: GCC, CMake и Ninja под Linux",
    "Программирование: команда разработчиков редактора",
    "Графика: художники проекта",
    "Привет форуму картостроителей Half-Life!",
    "Движок и GUI: OpenGL и собственный набор BrGUI",
    "Язык разработки: C++20",
    "Библиотеки: Qt 6, Lua 5.1, zlib, SDL2, stb_image, libcurl",
    "Объем кода: десятки тысяч строк",
};

constexpr int BUTTON_HEIGHT = 30;
constexpr int MARGIN = 8;
} // namespace

// For build 1234 this gives "Билд: 1234, Версия: 0.415"; the 64-byte buffer truncates any longer
// text.
std::string QTE_AboutBuildText(int build)
{
    char text[64];
    snprintf(text, sizeof(text), "Билд: %d, Версия: %s", build, VERSION_TEXT);
    return text;
}

TQteAboutWindow::TQteAboutWindow(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteAboutWindow");
    setWindowTitle("Об Quillon Tovrin Edtior");
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);

    pnCreditsScene = new TGLPanel(this);
    pnCreditsScene->setObjectName("pnCreditsScene");
    pnCreditsScene->setGeometry(12, 8, 609, 281);

    pnBoring = new QFrame(this);
    pnBoring->setObjectName("pnBoring");
    pnBoring->setFrameShape(QFrame::StyledPanel);
    pnBoring->setGeometry(8, 8, 613, 281);
    lbBuild = new QLabel("Билд", pnBoring);
    lbBuild->setObjectName("lbBuild");
    lbBuild->setGeometry(12, 10, 589, 22);
    // Nine labels go down from y 40 in steps of 26: the last spans 248 to 270 of the 281-pixel
    // panel.
    int top = 40;
    int number = 1;
    for (const char* text : BORING_CREDITS)
    {
        auto* label = new QLabel(text, pnBoring);
        label->setObjectName(QString("lbCredits%1").arg(number++));
        label->setGeometry(12, top, 589, 22);
        top += 26;
    }

    btAllOk = new QPushButton("Все понятно", this);
    btAllOk->setObjectName("btAllOk");
    connect(btAllOk, &QPushButton::clicked, this, [this] { btAllOkClick(); });

    tmrCredits = new QTimer(this);
    tmrCredits->setObjectName("tmrCredits");
    // The tick only renders, so frames come as fast as the event loop delivers them.
    tmrCredits->setInterval(1);
    connect(tmrCredits, &QTimer::timeout, this, [this] { tmrCreditsTimer(); });

    qteAboutWindow = this;
    // Without the archive m_pScene stays null and no delay timer is made, so a showing only fills
    // the build label.
    if (!g_bCreditsPakPresent)
    {
        pnCreditsScene->hide();
        return;
    }

    // The form is still hidden: a native panel gets its window now, so its context exists for the loads.
    pnCreditsScene->resize(pnCreditsScene->width(), SCENE_PANEL_HEIGHT);
    if (pnCreditsScene->testAttribute(Qt::WA_NativeWindow))
        pnCreditsScene->winId();
    if (!pnCreditsScene->makeCurrent())
    {
        // Without a GL view the plain panel stays.
        pnCreditsScene->hide();
        return;
    }
    m_pScene = std::make_unique<QTE_CreditsScene>();
    m_pScene->Load();
    // The callback reaches the window through the global, which the destructor clears, so a late
    // paint finds nothing to draw.
    pnCreditsScene->setPaintCallback(
        []
        {
            if (qteAboutWindow)
                qteAboutWindow->DrawSceneFrame();
        });

    pnBoring->hide();
    // With this size resizeEvent places the button at y 480 - 8 - 30 = 442, 624 pixels wide.
    setFixedSize(SCENE_WIDTH, SCENE_HEIGHT);
    setWindowTitle("Поехали!");
    // The wait of a showing before the first frame; the editor stays responsive meanwhile.
    m_pStartDelay = new QTimer(this);
    m_pStartDelay->setObjectName("SceneStartDelay");
    m_pStartDelay->setSingleShot(true);
    m_pStartDelay->setInterval(SCENE_START_DELAY_MS);
    connect(m_pStartDelay, &QTimer::timeout, this, [this] { StartScene(); });
    // Other threads take the shared context later on; this one is left free too.
    qe_gl_release_current();
}

TQteAboutWindow::~TQteAboutWindow()
{
    // A second FormDestroy after the shutdown's finds m_pScene already reset and only stops the
    // music again.
    FormDestroy();
    if (qteAboutWindow == this)
        qteAboutWindow = nullptr;
}

void TQteAboutWindow::FormDestroy()
{
    // No music thread outlives the window.
    QTE_StopAboutMusic();
    if (!m_pScene)
        return;
    // The tick stops first, so no frame is rendered into a scene being freed.
    tmrCredits->stop();
    // The scene's textures go with the panel's context current; the panel destroys the context after.
    pnCreditsScene->makeCurrent();
    m_pScene.reset();
    qe_gl_release_current();
}

void TQteAboutWindow::FormShow()
{
    lbBuild->setText(QString::fromStdString(QTE_AboutBuildText(QTE_GetBuildNumber())));
    if (!m_pScene)
        return;
    QTE_PlayAboutMusic();
    m_pStartDelay->start();
}

void TQteAboutWindow::StartScene()
{
    QTE_ResetCreditsState(g_CreditsState);
    tmrCredits->start();
}

void TQteAboutWindow::FormClose()
{
    QTE_StopAboutMusic();
    // The delay timer exists only with the scene; stopping it keeps a close within the three
    // seconds from starting the tick later.
    if (m_pStartDelay)
        m_pStartDelay->stop();
    tmrCredits->stop();
}

void TQteAboutWindow::tmrCreditsTimer()
{
    if (!isVisible() || !m_pScene)
        return;
    // No frame is rendered while the panel has no context descriptor; FrameDrawn follows each
    // rendered frame.
    if (qe_gl_context_descriptor_s* context = pnCreditsScene->descriptor())
    {
        qe_gl_render_frame(context);
        pnCreditsScene->FrameDrawn();
    }
}

void TQteAboutWindow::DrawSceneFrame()
{
    // The scene is drawn at the panel's current size, 609 by 400 after construction, with the
    // credits font.
    if (m_pScene)
        m_pScene->DrawFrame(pnCreditsScene->width(), pnCreditsScene->height(), g_BrGuiCreditsFont);
}

void TQteAboutWindow::btAllOkClick()
{
    close();
}

void TQteAboutWindow::showEvent(QShowEvent* event)
{
    QTE_CentredDialog::showEvent(event);
    // Spontaneous show and hide events, such as restoring a minimised window, come from the window
    // system and neither restart nor stop anything.
    if (!event->spontaneous())
        FormShow();
}

void TQteAboutWindow::hideEvent(QHideEvent* event)
{
    QTE_CentredDialog::hideEvent(event);
    if (!event->spontaneous())
        FormClose();
}

void TQteAboutWindow::resizeEvent(QResizeEvent* event)
{
    // For the plain window of 629 by 335 the button lands at y 297, 613 pixels wide.
    QTE_CentredDialog::resizeEvent(event);
    // Anchored left, right and bottom.
    btAllOk->setGeometry(MARGIN, height() - MARGIN - BUTTON_HEIGHT, width() - 2 * MARGIN, BUTTON_HEIGHT);
}
