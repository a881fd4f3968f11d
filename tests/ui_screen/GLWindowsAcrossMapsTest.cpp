// The windows that draw with GL, left open while their map closes and another opens, on the suite's own X
// screen, where each GL panel is a native window whose GL surface goes when its window hides: no window
// hides inside one of its own frames, and each draws on for the next map.
#include "tests/support/WindowWaits.h"
#include "tests/ui/CreditsFiles.h"
#include "tests/ui/RecordingMusicOutput.h"
#include "tests/ui_screen/ScreenLooks.h"
#include "tests/ui_screen/ShellScreen.h"
#include "ui/AboutMusic.h"
#include "ui/CreditsState.h"
#include "ui/QteAboutWindow.h"
#include "ui/QteEntityGraphEditor.h"
#include "ui/QteReplaceTextureForm.h"
#include "ui/QteTerrainEditor.h"
#include "ui/QteTextureApplication.h"
#include "ui/QteTexturesBrowser.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace
{
// The grey the entity graph editor's canvas is cleared to (0.3).
const QColor CANVAS_GREY(77, 77, 77);

class GLWindowsAcrossMaps : public ShellScreen
{
protected:
    GLWindowsAcrossMaps() { QTE_SetAboutMusicOutput(&music); }
    ~GLWindowsAcrossMaps() override { QTE_SetAboutMusicOutput(nullptr); }

    // Файл > "Закрыть" on the active map, which holds no change.
    void CloseMap()
    {
        QPointer<TQteDocumentWindow> map = window->ActiveDocumentWindow();
        ASSERT_TRUE(map);
        Item("miCloseCurrentDoc")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&map] { return map.isNull(); })) << "the map's window stayed";
    }
    void ClickButton(const char* name)
    {
        auto* button = window->findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        Click(button);
    }
    // The canvas shows its grey on the screen: its frames are drawn.
    bool CanvasDrawn(TQteEntityGraphEditor& editor)
    {
        const QImage shot = ScreenOf(editor.pnGL);
        return PixelsNear(shot, shot.rect(), CANVAS_GREY, 8) > shot.width() * shot.height() / 2;
    }

    RecordingMusicOutput music;
};

TEST_F(GLWindowsAcrossMaps, TheEntityGraphEditorLeftOpenClosesBetweenItsFramesWhenItsMapCloses)
{
    TQteEntityGraphEditor editor(window.get());
    for (int map = 0; map < 2; ++map)
    {
        SCOPED_TRACE(map);
        NewMap();
        ClickButton("btPathTool");
        ASSERT_TRUE(WaitForExposed(&editor));
        ASSERT_TRUE(QTest::qWaitFor([&] { return CanvasDrawn(editor); }));
        CloseMap();
        // Its heartbeat finds no map: the window closes, and not inside the frame that was using its
        // surface.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !editor.isVisible(); }));
        EXPECT_FALSE(editor.tmrHeartbeat->isActive());
    }
}

TEST_F(GLWindowsAcrossMaps, TextureWindowsTheTerrainEditorAndTheAboutSceneLeftOpenDrawOnInTheNextMap)
{
    UseCreditsArchive(app.dir(), CreditsTestArchive(CreditsTestWalker()));
    TQteAboutWindow about(window.get());
    ASSERT_TRUE(about.HasScene());
    TQteTexturesBrowser browser(nullptr);
    TQteReplaceTextureForm replace(window.get());
    TQteTextureApplication faceWindow(window.get());
    TQteTerrainEditor terrainEditor(window.get());

    NewMap();
    Item("miAbout")->trigger();
    ClickButton("btBrowse");
    ClickButton("btReplace");
    ClickButton("btTextureTool");
    ClickButton("btTerrainTool");
    for (QWidget* form :
         {static_cast<QWidget*>(&about), static_cast<QWidget*>(&browser), static_cast<QWidget*>(&replace),
          static_cast<QWidget*>(&faceWindow), static_cast<QWidget*>(&terrainEditor)})
        ASSERT_TRUE(WaitForExposed(form)) << form->objectName().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return about.tmrCredits->isActive(); }, 10000));

    CloseMap();
    // The terrain editor edits the closed map's terrain through its tool, and the replace window the
    // closed map's textures: both went with the map.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !terrainEditor.isVisible() && !replace.isVisible(); }));
    NewMap();
    for (QWidget* form :
         {static_cast<QWidget*>(&about), static_cast<QWidget*>(&browser), static_cast<QWidget*>(&faceWindow)})
        EXPECT_TRUE(form->isVisible()) << form->objectName().toStdString();
    ClickButton("btReplace");
    ASSERT_TRUE(WaitForExposed(&replace));
    // The scene goes on moving, frame after frame.
    const float x = g_CreditsState.x;
    EXPECT_TRUE(QTest::qWaitFor([x] { return g_CreditsState.x != x; }));
    // Each panel draws a frame of the new map when the screen asks for one.
    for (TGLPanel* panel : {browser.pnTextures, faceWindow.GLPreview, replace.pnGL})
    {
        SCOPED_TRACE(panel->objectName().toStdString());
        panel->repaint();
        EXPECT_FALSE(ScreenOf(panel).isNull());
    }
    CloseMap();
    about.close();
    browser.close();
    replace.close();
    faceWindow.close();
}
} // namespace
