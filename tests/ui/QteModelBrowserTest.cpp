// The model browser as an entity key of type studio or sprite opens it.
#include "ui/QteModelBrowser.h"
#include "document/Document.h"
#include "plugin_host/PluginApiTable.h"
#include "plugin_host/PluginHostShell.h"
#include "tests/support/ScriptedCursor.h"
#include "tests/support/TopViewport.h"
#include "tests/ui/BrowserFixture.h"
#include "tests/ui/ModalSteps.h"
#include "ui/MainWindowHostShell.h"
#include "views/Camera.h"
#include "views/GLPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

#include <cmath>

namespace
{
// Fixture for the model browser: the recording plug-ins list a fixed set of game paths, the main
// window's host shell is installed, and a top viewport is made the document's current one. The
// destructor undoes the last two before the members go; `browser` is declared last, so it is
// destroyed first.
class ModelBrowser : public BrowserFixture
{
protected:
    ModelBrowser()
    {
        // Slashes and letter case are mixed on purpose. "BarneyT.mdl" and "scientistt.mdl" each
        // sit beside a model of the same name without the trailing "t", so they are texture files,
        // not models. The folder tests expect three top-level folders from this listing.
        plugins.SetListedPaths({"models/Barney.mdl", "models/BarneyT.mdl", "models/barney_helmet.mdl",
                                "models\\scientist.mdl", "models/scientistt.mdl", "sprites/glow.spr",
                                "maps/c1a0.bsp", "top.mdl"});
        // The browser reaches the host through this shell. It is cleared in the destructor so that
        // no pointer to the member is left after the fixture.
        QTE_SetPluginHostShell(&shell);
        document->m_pCurrentViewport = &viewport;
    }
    ~ModelBrowser() override
    {
        QTE_SetPluginHostShell(nullptr);
        document->m_pCurrentViewport = nullptr;
    }

    // The text must match exactly one item anywhere in the tree; otherwise the assertion ends the
    // helper before any click. The click goes to the tree's viewport at the item's centre, because
    // item views take mouse events on their viewport.
    void ClickFolder(const char* text)
    {
        const auto found = browser->tvFolders->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        const QRect place = browser->tvFolders->visualItemRect(found[0]);
        QTest::mouseClick(browser->tvFolders->viewport(), Qt::LeftButton, {}, place.center());
    }
    // Row is the index in the file list as currently filtered. A missing row stops the helper
    // before clicking.
    void ClickFile(int row)
    {
        QListWidgetItem* item = browser->lbFiles->item(row);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(browser->lbFiles->viewport(), Qt::LeftButton, {},
                          browser->lbFiles->visualItemRect(item).center());
    }
    // The file list's texts in display order, so whole listings can be compared at once.
    QStringList Files() const
    {
        QStringList texts;
        for (int i = 0; i < browser->lbFiles->count(); ++i)
            texts << browser->lbFiles->item(i)->text();
        return texts;
    }
    // Lets the preview's timer draw a few frames. The first waits for the preview's GL context, which a
    // loaded machine may take longer than that to make; until it is drawn the camera has no view vectors.
    void RunFrames() const
    {
        // `time` stays at zero until the preview has drawn. The 30-second limit covers slow GL
        // context creation.
        QTest::qWaitFor([this] { return browser->time > 0.0f; }, 30000);
        // A few more timer frames after the first, so later reads see a record drawn with the
        // current settings.
        QTest::qWait(60);
    }

    ScriptedCursor cursor;
    TopViewport viewport{64, 64, 0, 64};
    QTE_MainWindowHostShell shell;
    std::unique_ptr<TQteModelBrowser> browser = std::make_unique<TQteModelBrowser>();
};

TEST_F(ModelBrowser, CarriesItsControlsAndCaptions)
{
    // Captions are checked as UTF-8 literals against the window's own texts.
    EXPECT_EQ(browser->windowTitle(), "Обзор моделей");
    EXPECT_EQ(browser->size(), QSize(688, 649));
    EXPECT_EQ(browser->lbDirs->text(), "Каталоги:");
    EXPECT_EQ(browser->lbNavNotes->text(), "Просмотр(зажатие ЛКМ + WASD - навигация, СКМ и ПКМ - паннинг):");
    EXPECT_EQ(browser->gbFiles->title(), "Файлы");
    EXPECT_EQ(browser->gbParams->title(), "Параметры");
    EXPECT_EQ(browser->rgRenderMode->title(), "Режим отрисовки");
    const char* modes[] = {"Каркасная модель", "Плоское затенение", "Сглаженое затенение",
                           "С текстурированием"};
    // The four render-mode radio buttons are indexed 0 to 3 in caption order.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(browser->rgRenderModeItems[i]->text(), QString::fromUtf8(modes[i]));
    EXPECT_TRUE(browser->rgRenderModeItems[0]->isChecked());
    EXPECT_EQ(browser->cbAnim->currentText(), "<Выберите>");
    EXPECT_EQ(browser->cbSkin->currentText(), "<Выберите>");
    EXPECT_EQ(browser->cbWireframeOverlay->text(), "Оверлей каркасной модели");
    EXPECT_EQ(browser->btEyeView->text(), "Вид из глаз");
    EXPECT_EQ(browser->btOk->text(), "Ок");
    EXPECT_EQ(browser->btCancel->text(), "Отмена");
    EXPECT_TRUE(browser->edFilePath->isReadOnly());
    QStringList labels;
    for (const QLabel* label : browser->findChildren<QLabel*>())
        labels << label->text();
    for (const char* caption : {"Фильтр:", "Выбранный файл:", "Анимация:", "Скин:"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(caption))) << caption;
    // The preview starts textured, at its own camera.
    EXPECT_EQ(browser->entity.renderMode, 3);
    // No model is loaded yet, so the index is -1.
    EXPECT_EQ(browser->entity.modelIndex, -1);
    EXPECT_EQ(browser->camera->m_vPosition.x, -200.0f);
    EXPECT_EQ(browser->camera->m_vAngles.x, 45.0f);
}

// A free function test of the path filter. It uses no window and no fixture.
TEST(ModelPaths, AStudioModelsTextureFileIsNoModel)
{
    struct Case
    {
        std::vector<std::string> listed;
        std::vector<std::string> models;
    };
    // Folder and case are both compared. "models\\A.mdl" hides "models/at.MDL", but "other/aT.mdl"
    // stays because its model is not in the same folder.
    const Case cases[] = {
        {{"models/a.mdl", "models/aT.mdl"}, {"models/a.mdl"}},
        {{"models\\A.mdl", "models/at.MDL"}, {"models\\A.mdl"}},
        // Without the model beside it a name ending in "t" is a model of its own.
        {{"models/robot.mdl", "models/heat.mdl"}, {"models/robot.mdl", "models/heat.mdl"}},
        {{"models/a.mdl", "other/aT.mdl", "t.mdl"}, {"models/a.mdl", "other/aT.mdl", "t.mdl"}},
    };
    for (const Case& c : cases)
    {
        // The block is laid out as a list of fixed-size records: each path is padded with NULs to
        // RE_LIST_NAME_SIZE bytes. For two paths that gives 2 × RE_LIST_NAME_SIZE bytes. Each path
        // must fit in one record.
        std::string block;
        for (const std::string& path : c.listed)
            block += path + std::string(RE_LIST_NAME_SIZE - path.size(), '\0');
        EXPECT_EQ(QTE_ModelPaths(block.data(), static_cast<int32_t>(c.listed.size()), RE_LIST_NAME_SIZE),
                  c.models)
            << c.listed.front();
    }
}

TEST_F(ModelBrowser, ListsTheModelsAsFoldersAndFiltersWithCase)
{
    WhenModalShown(
        [&](QWidget*)
        {
            // By the time the dialog shows, the list has been fetched once and freed once.
            EXPECT_EQ(plugins.CallsOf("ListModels").size(), 1u);
            EXPECT_EQ(plugins.CallsOf("FreeList").size(), 1u);
            EXPECT_EQ(browser->tvFolders->topLevelItemCount(), 3);
            ClickFolder("models");
            EXPECT_EQ(Files(), (QStringList{"models/Barney.mdl", "models/barney_helmet.mdl",
                                            "models\\scientist.mdl"}));
            // The filter is case-sensitive: "barney" drops "models/Barney.mdl" and keeps only
            // "models/barney_helmet.mdl".
            QTest::keyClicks(browser->edFileFilter, "barney");
            EXPECT_EQ(Files(), QStringList{"models/barney_helmet.mdl"});
            browser->btCancel->click();
        });
    // Cancel makes Choose return an empty path.
    EXPECT_EQ(browser->Choose(), "");
}

TEST_F(ModelBrowser, WithoutARenderPlugInItSaysSoAndKeepsItsTree)
{
    // The first Choose, with a render plug-in, builds the folder tree.
    WhenModalShown([&](QWidget*) { browser->btCancel->click(); });
    browser->Choose();
    // Without a render plug-in, the second showing keeps the tree from before and reports the
    // missing plug-in in one error box.
    document->m_pRenderPlugin = nullptr;
    WhenModalShown(
        [&](QWidget*)
        {
            EXPECT_EQ(browser->tvFolders->topLevelItemCount(), 3);
            browser->btCancel->click();
        });
    browser->Choose();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text,
              "Для текущей конфигурации не указан плагин отрисовки - просмотр моделей невозможен");
    EXPECT_EQ(prompts.boxes[0].caption, "Ошибка");
    EXPECT_EQ(prompts.boxes[0].icon, QTE_PromptService::ICON_ERROR);
}

TEST_F(ModelBrowser, AClickLoadsTheModelAndListsItsSequences)
{
    WhenModalShown(
        [&](QWidget*)
        {
            ClickFolder("models");
            // Recorded calls are cleared, so the counts below cover only the file click.
            plugins.Forget();
            ClickFile(2);
            EXPECT_EQ(browser->edFilePath->text(), "models\\scientist.mdl");
            ASSERT_EQ(plugins.CallsOf("LoadModel").size(), 1u);
            EXPECT_EQ(plugins.CallsOf("LoadModel")[0].arguments, "(null)|models\\scientist.mdl");
            ASSERT_EQ(plugins.CallsOf("GetSequences").size(), 1u);
            // The sequences are asked for with handle 7, which the load returned. The recording
            // plug-in answers with one sequence, "idle".
            EXPECT_EQ(plugins.CallsOf("GetSequences")[0].arguments, "7");
            EXPECT_EQ(browser->model, 7);
            ASSERT_EQ(browser->cbAnim->count(), 1);
            EXPECT_EQ(browser->cbAnim->itemText(0), "idle");
            EXPECT_EQ(browser->cbAnim->currentIndex(), 0);
            EXPECT_EQ(browser->entity.sequence, 0);
            browser->btCancel->click();
        });
    browser->Choose();
}

TEST_F(ModelBrowser, CancelGivesNothingOkAndTheCloseBoxTheLastPath)
{
    struct Case
    {
        const char* how;
        QString expected;
    };
    // The three ways out are cancel, "Ок" and the window's close box. Each runs the same clicks: a
    // model first, then "sprites/glow.spr". Both "Ок" and the close box return the path clicked
    // last.
    for (const Case& c :
         {Case{"cancel", ""}, Case{"ok", "sprites/glow.spr"}, Case{"close", "sprites/glow.spr"}})
    {
        // Names the case in any failure raised inside the loop.
        SCOPED_TRACE(c.how);
        WhenModalShown(
            [&](QWidget* modal)
            {
                ClickFolder("models");
                ClickFile(0);
                ClickFolder("sprites");
                ClickFile(0);
                if (std::string(c.how) == "cancel")
                    browser->btCancel->click();
                else if (std::string(c.how) == "ok")
                    browser->btOk->click();
                else
                    modal->close();
            });
        EXPECT_EQ(browser->Choose(), c.expected);
    }
}

TEST_F(ModelBrowser, PreviewSettingsReachTheDrawnRecord)
{
    WhenModalShown(
        [&](QWidget*)
        {
            ClickFolder("models");
            ClickFile(0);
            for (int mode = 0; mode < 4; ++mode)
            {
                // The click at (5, 8) lands on the radio button's indicator. Frames are drawn
                // before the drawn record is read.
                QTest::mouseClick(browser->rgRenderModeItems[mode], Qt::LeftButton, {}, QPoint(5, 8));
                RunFrames();
                EXPECT_EQ(plugins.LastEntity().renderMode, mode);
            }
            // The overlay bit stays clear until the checkbox is clicked.
            EXPECT_EQ(plugins.LastEntity().flags & ENTITY_RENDER_OVERLAY, 0u);
            QTest::mouseClick(browser->cbWireframeOverlay, Qt::LeftButton, {}, QPoint(5, 8));
            RunFrames();
            const qte_entity_render_s drawn = plugins.LastEntity();
            EXPECT_EQ(drawn.flags & ENTITY_RENDER_OVERLAY, ENTITY_RENDER_OVERLAY);
            EXPECT_EQ(drawn.modelIndex, 7);
            EXPECT_EQ(drawn.scale, 1.0f);
            EXPECT_EQ(drawn.frameRate, 1.0f);
            // The frame runs on with the clock: at most the time since the model was clicked.
            EXPECT_GT(drawn.frame, 0.0f);
            // The small slack absorbs float rounding between the frame and the clock.
            EXPECT_LE(drawn.frame, browser->time + 0.001f);
            // Eye view puts the camera at the origin with angles 90, 0, 90.
            browser->btEyeView->click();
            EXPECT_EQ(browser->camera->m_vPosition.x, 0.0f);
            EXPECT_EQ(browser->camera->m_vPosition.y, 0.0f);
            EXPECT_EQ(browser->camera->m_vPosition.z, 0.0f);
            EXPECT_EQ(browser->camera->m_vAngles.x, 90.0f);
            EXPECT_EQ(browser->camera->m_vAngles.y, 0.0f);
            EXPECT_EQ(browser->camera->m_vAngles.z, 90.0f);
            browser->btCancel->click();
        });
    browser->Choose();
}

TEST_F(ModelBrowser, ThePlugInsCameraAndClockComeFromItWhileItShows)
{
    const PluginApi& api = g_PluginApi;
    WhenModalShown(
        [&](QWidget*)
        {
            RunFrames();
            // While the browser shows, the host's camera slot points at the browser's own record.
            // Its vectors match the preview camera.
            const re_camera_s* camera = api.reHost.reHost_GetCamera();
            ASSERT_EQ(camera, &browser->cameraRecord);
            EXPECT_EQ(camera->origin.x, browser->camera->m_vPosition.x);
            EXPECT_EQ(camera->forward.y, browser->camera->m_vForward.y);
            EXPECT_EQ(camera->up.z, browser->camera->m_vUp.z);
            EXPECT_EQ(camera->right.x, browser->camera->m_vRight.x);
            float frameTime = -1, time = -1;
            api.reHost.reHost_GetViewState(&frameTime, &time);
            EXPECT_EQ(frameTime, browser->frameTime);
            EXPECT_EQ(time, browser->time);
            EXPECT_GT(time, 0.0f);
            browser->btCancel->click();
        });
    browser->Choose();
    // After Choose returns, the host no longer hands out the browser's record.
    EXPECT_NE(api.reHost.reHost_GetCamera(), &browser->cameraRecord);
}

TEST_F(ModelBrowser, TheWheelAndKeysOverThePreviewDriveItsCamera)
{
    WhenModalShown(
        [&](QWidget*)
        {
            RunFrames();
            cursor.widget = browser->pnGLOutput;
            const Vector forward = browser->camera->m_vForward;
            const Vector start = browser->camera->m_vPosition;
            const QPoint centre = browser->pnGLOutput->rect().center();
            // 120 is one wheel notch. The sequence +120, -120, -120 nets one notch back, so the
            // camera should end 10 units along -forward, with a distance of exactly 10.
            for (const int notch : {120, -120, -120})
            {
                // Both the local and the global position are given. The event is sent straight to
                // the preview panel rather than posted.
                QWheelEvent wheel(centre, browser->pnGLOutput->mapToGlobal(centre), QPoint(),
                                  QPoint(0, notch), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(browser->pnGLOutput, &wheel);
            }
            // One notch away, two back: ten units behind the start along the view.
            const Vector moved = browser->camera->m_vPosition - start;
            EXPECT_NEAR(moved.x, -10 * forward.x, 1e-3);
            EXPECT_NEAR(moved.y, -10 * forward.y, 1e-3);
            EXPECT_NEAR(moved.z, -10 * forward.z, 1e-3);
            EXPECT_NEAR(std::sqrt(moved.x * moved.x + moved.y * moved.y + moved.z * moved.z), 10.0f, 1e-3);

            // With the scripted cursor over the preview, W pressed in the filter edit drives the
            // camera's forward speed and never reaches the edit's text. Releasing the key stops
            // the camera.
            browser->edFileFilter->setFocus();
            QTest::keyPress(browser->edFileFilter, Qt::Key_W);
            EXPECT_NE(browser->camera->GetForwardSpeed(), 0.0f);
            QTest::keyRelease(browser->edFileFilter, Qt::Key_W);
            EXPECT_EQ(browser->camera->GetForwardSpeed(), 0.0f);
            EXPECT_TRUE(browser->edFileFilter->text().isEmpty());
            // Away from the preview, typing reaches the edit again.
            cursor.widget = nullptr;
            QTest::keyClicks(browser->edFileFilter, "w");
            EXPECT_EQ(browser->edFileFilter->text(), "w");
            browser->btCancel->click();
        });
    browser->Choose();
}

TEST_F(ModelBrowser, AButtonHeldOnThePreviewTurnsOrFliesTheCamera)
{
    WhenModalShown(
        [&](QWidget*)
        {
            cursor.widget = browser->pnGLOutput;
            // A right-button press on the preview turns on mouse look and switches to fly mode. It
            // also warps the cursor to the panel's centre in global coordinates. Release returns
            // to turn mode.
            QTest::mousePress(browser->pnGLOutput, Qt::RightButton, {}, QPoint(10, 10));
            EXPECT_TRUE(browser->mouseLook);
            EXPECT_EQ(browser->camera->m_iMode, QTE_Camera::MODE_FLY);
            const QPoint centre = browser->pnGLOutput->mapToGlobal(browser->pnGLOutput->rect().center());
            EXPECT_EQ(QPoint(cursor.x, cursor.y), centre);
            QTest::mouseRelease(browser->pnGLOutput, Qt::RightButton, {}, QPoint(10, 10));
            EXPECT_FALSE(browser->mouseLook);
            EXPECT_EQ(browser->camera->m_iMode, QTE_Camera::MODE_TURN);
            // A left-button press keeps turn mode.
            QTest::mousePress(browser->pnGLOutput, Qt::LeftButton, {}, QPoint(10, 10));
            EXPECT_EQ(browser->camera->m_iMode, QTE_Camera::MODE_TURN);
            const Vector angles = browser->camera->m_vAngles;
            // The cursor is moved 20 pixels right and frames run. This changes the yaw (angles.z),
            // and the cursor is pulled back to the centre.
            cursor.x += 20;
            RunFrames();
            EXPECT_NE(browser->camera->m_vAngles.z, angles.z);
            EXPECT_EQ(QPoint(cursor.x, cursor.y), centre);
            QTest::mouseRelease(browser->pnGLOutput, Qt::LeftButton, {}, QPoint(10, 10));
            cursor.widget = nullptr;
            browser->btCancel->click();
        });
    browser->Choose();
}
} // namespace
