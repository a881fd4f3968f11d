#pragma once

#include "ui/FormPlacement.h"

#include <memory>
#include <string>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class TGLPanel;
class QTE_CreditsScene;

// The about window: build number and version over a plain panel of credits or, when the credits
// archive is there, an animated credits scene with music. Which one is decided once, at creation.
class TQteAboutWindow : public QTE_CentredDialog
{
public:
    static constexpr int CLIENT_WIDTH = 629;
    static constexpr int CLIENT_HEIGHT = 335;
    static constexpr int SCENE_WIDTH = 640;
    static constexpr int SCENE_HEIGHT = 480;
    static constexpr int SCENE_PANEL_HEIGHT = 400;
    // How long a showing waits before the scene's first frame, the music already playing.
    static constexpr int SCENE_START_DELAY_MS = 3000;

    explicit TQteAboutWindow(QWidget* mainForm = nullptr);
    ~TQteAboutWindow() override;

    void FormShow();
    void FormClose();
    // Stops the tune and frees the scene's pictures: the shutdown does it before the sound and image
    // libraries go, the destructor once more.
    void FormDestroy();
    void tmrCreditsTimer();
    void btAllOkClick();

    bool HasScene() const { return m_pScene != nullptr; }
    const QTE_CreditsScene* Scene() const { return m_pScene.get(); }
    // The wait before the first frame of a showing.
    QTimer* SceneStartDelay() const { return m_pStartDelay; }

    TGLPanel* pnCreditsScene;
    QFrame* pnBoring;
    QLabel* lbBuild;
    QPushButton* btAllOk;
    QTimer* tmrCredits;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void StartScene();
    void DrawSceneFrame();

    std::unique_ptr<QTE_CreditsScene> m_pScene;
    QTimer* m_pStartDelay = nullptr;
};

// The build label's text for a build number.
std::string QTE_AboutBuildText(int build);

extern TQteAboutWindow* qteAboutWindow;
