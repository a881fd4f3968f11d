/*
 * Drives the entity properties window for the test game's model entity. It selects the entity,
 * clears and re-chooses its model in the model browser, then plays sounds from the window and from
 * the sound browser. RenderModelEntity finds the entity in the active map, and the other steps
 * look it up again whenever they need it. PreviewStill builds a state that saves a screenshot only
 * after two matching grabs. The exported steps must run in order, because each one expects the
 * window or browser the previous step left open.
 */
#include "tests/driven/ObjectPropsScenarios.h"

#include "document/Document.h"
#include "document/Entity.h"
#include "platform/Audio.h"
#include "tests/driven/ImportSteps.h"
#include "tests/driven/ServerKeys.h"
#include "tests/support/EditorDriver.h"
#include "tests/support/RenderGameFolder.h"
#include "ui/QteModelBrowser.h"
#include "ui/QteObjectPropsWnd.h"
#include "ui/QteSoundBrowser.h"
#include "ui/SoundChannel.h"
#include "views/GLPanel.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include <cstring>
#include <memory>
#include <string>

// Returns the first entity whose class name equals RenderGame::MODEL_CLASS. Returns null when no
// map is open or no such entity exists.
QTE_Entity* RenderModelEntity()
{
    QTE_Document* document = EditorDriver::ActiveDocument();
    if (!document)
        return nullptr;
    for (QTE_Entity* entity : document->m_Entities)
    {
        if (std::string(entity->m_szClassName) == RenderGame::MODEL_CLASS)
            return entity;
    }
    return nullptr;
}

namespace
{
// Clicks the first exact match. The item is scrolled into view first so its rectangle lies inside
// the viewport. Nothing is clicked when no item matches.
void ClickItem(QListWidget* list, const char* text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return;
    list->scrollToItem(found[0]);
    EditorDriver::Click(list->viewport(), list->visualItemRect(found[0]).center());
}

void ClickFolder(QTreeWidget* tree, const char* text)
{
    // The search is recursive, so a folder nested under another is found as well.
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return;
    tree->scrollToItem(found[0]);
    EditorDriver::Click(tree->viewport(), tree->visualItemRect(found[0]).center());
}

bool Playing(const QTE_SoundChannel* channel)
{
    // Returns false for a null channel, source sample, or a sample that is not playing; the checks
    // stop at the first null.
    return channel && channel->source->sample && channel->source->sample->IsPlaying(channel->channel);
}

// Holds once the model browser's preview shows the same picture on two looks running, after ready holds;
// then that part of the screen is saved and noted as the preview of what.
EditorDriver::State PreviewStill(EditorDriver& driver, const char* what, EditorDriver::State ready)
{
    // Shared between the state's calls so each look can be compared with the previous one. It
    // starts as a null image, which no real grab equals, so at least two looks are needed.
    auto previous = std::make_shared<QImage>();
    return [&driver, what, ready, previous]
    {
        if (!ready())
            return false;
        // A frame drawn now and put on the screen before the grab: two grabs alike are then two frames
        // drawn after the step's state was reached, not one frame from before it seen twice.
        qteModelBrowser->mvHeartBeatTimer();
        qteModelBrowser->pnGLOutput->repaint();
        const QWidget* panel = qteModelBrowser->pnGLOutput;
        // Only the part of the screen under the preview panel, in global coordinates, is compared
        // and saved.
        const QImage shown =
            EditorDriver::Screen().copy(QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size()));
        // A null grab never counts as still, even if the previous grab was also null.
        if (shown.isNull() || shown != *previous)
        {
            *previous = shown;
            driver.Waiting(std::string("the preview to show the same picture twice (") + what + ")");
            return false;
        }
        driver.Note(std::string("preview ") + what + " " + EditorDriver::SaveScreen(shown, what));
        return true;
    };
}

void OpenModelProperties(EditorDriver& driver)
{
    // The import step waits until the model entity exists, because ModelEntityProperties
    // dereferences it.
    ImportIntoNewMap(driver, RenderGame::MAP_NAME, [] { return RenderModelEntity() != nullptr; });
    ModelEntityProperties(driver);
}
} // namespace

void ModelEntityProperties(EditorDriver& driver)
{
    driver.Step(
        "Свойства объекта",
        []
        {
            QTE_Document* document = EditorDriver::ActiveDocument();
            QTE_Entity* entity = RenderModelEntity();
            // The selection is cleared, then the entity is both flagged and added to the selection
            // list. This way miObjectProps opens for this entity alone.
            document->ResetSelection();
            entity->m_bSelected = true;
            document->m_Selection.push_back(entity);
            EditorDriver::ChooseMenuItem("miObjectProps");
        },
        [] { return qteObjectPropsWnd->isVisible() && qteObjectPropsWnd->entity == RenderModelEntity(); });
}

void ChooseModelInBrowser(EditorDriver& driver)
{
    driver.Step(
        "Ключ модели", [] { ClickItem(qteObjectPropsWnd->lbPropsList, RenderGame::MODEL_KEY_CAPTION); },
        [] { return qteObjectPropsWnd->pnEditors->currentWidget() == qteObjectPropsWnd->pnModel; });
    driver.Step(
        "Путь модели стёрт",
        []
        {
            EditorDriver::Click(qteObjectPropsWnd->edChoosedModel);
            // Select-all then BackSpace, both sent through the X server, empty the line. The step
            // waits until the line's text is empty.
            TapServerChord({"Control_L", "a"});
            TapServerChord({"BackSpace"});
        },
        [] { return qteObjectPropsWnd->edChoosedModel->text().isEmpty(); });
    driver.Step(
        "Выбор модели", [] { EditorDriver::Click(qteObjectPropsWnd->btChooseModel); },
        [] { return qteModelBrowser->isVisible() && qteModelBrowser->tvFolders->topLevelItemCount() > 0; });
    driver.Step(
        "Каталог models", [] { ClickFolder(qteModelBrowser->tvFolders, "models"); },
        [] { return qteModelBrowser->lbFiles->count() > 0; });
    // The empty preview is captured right after the folder opens, before any file is chosen.
    driver.Step("Пустой просмотр", {}, PreviewStill(driver, "empty", [] { return true; }));
    driver.Step(
        "Файл модели", [] { ClickItem(qteModelBrowser->lbFiles, RenderGame::MODEL_PATH); },
        PreviewStill(driver, "model",
                     [] {
                         // A non-negative model index together with the path in the line means the
                         // browser has loaded this file.
                         return qteModelBrowser->model >= 0 &&
                                qteModelBrowser->edFilePath->text() == RenderGame::MODEL_PATH;
                     }));
    // Models shaped as the game's own, each previewed as chosen; then the square again, which goes back.
    for (const RenderGame::ShapedModel& shape : RenderGame::SHAPED_MODELS)
    {
        // The note's name skips the first strlen("models/") characters of the path, which is
        // seven.
        const char* path = shape.path;
        driver.Step(
            std::string("Файл ") + path, [path] { ClickItem(qteModelBrowser->lbFiles, path); },
            PreviewStill(driver, path + std::strlen("models/"),
                         [path]
                         {
                             // Also requires frameModel to be unset before the preview may be
                             // captured.
                             return qteModelBrowser->model >= 0 &&
                                    qteModelBrowser->edFilePath->text() == path &&
                                    !qteModelBrowser->frameModel;
                         }));
    }
    // The square is chosen again without a preview; the step waits only for its path.
    driver.Step(
        "Снова файл модели", [] { ClickItem(qteModelBrowser->lbFiles, RenderGame::MODEL_PATH); },
        [] { return qteModelBrowser->edFilePath->text() == RenderGame::MODEL_PATH; });
    driver.Step(
        "Ок", [] { EditorDriver::Click(qteModelBrowser->btOk); },
        []
        {
            // Holds once the browser has closed and the properties window's line shows the chosen
            // path.
            return !qteModelBrowser->isVisible() &&
                   qteObjectPropsWnd->edChoosedModel->text() == RenderGame::MODEL_PATH;
        });
}

// The first tone plays from the properties window; the browser opened there holds the second, playing.
void PlaySoundsAndBrowse(EditorDriver& driver)
{
    driver.Step(
        "Ключ звука", [] { ClickItem(qteObjectPropsWnd->lbPropsList, RenderGame::SOUND_KEY_CAPTION); },
        [] { return qteObjectPropsWnd->pnEditors->currentWidget() == qteObjectPropsWnd->pnSound; });
    // A sound key names its file inside the game's sound folder, as the game reads it.
    static const std::string soundKey = std::string(RenderGame::SOUND_PATHS[0]).substr(std::strlen("sound/"));
    driver.Step(
        "Путь звука",
        []
        {
            EditorDriver::Click(qteObjectPropsWnd->edSound);
            TypeServerText(soundKey);
        },
        [] { return qteObjectPropsWnd->edSound->text() == QString::fromStdString(soundKey); });
    driver.Step(
        "Воспроизвести", [] { EditorDriver::Click(qteObjectPropsWnd->btPlaySound); },
        [] { return Playing(qteObjectPropsWnd->soundChannel.get()); });
    driver.Step(
        "Обзор звуков", [] { EditorDriver::Click(qteObjectPropsWnd->btBrowse); },
        [] { return qteSoundBrowser->isVisible() && qteSoundBrowser->tvFolders->topLevelItemCount() > 0; });
    // Exactly two files must be listed, one for each tone the game provides.
    driver.Step(
        "Каталог sound", [] { ClickFolder(qteSoundBrowser->tvFolders, "sound"); },
        [] { return qteSoundBrowser->lbFiles->count() == 2; });
    driver.Step(
        "Файл звука", [] { ClickItem(qteSoundBrowser->lbFiles, RenderGame::SOUND_PATHS[1]); },
        [] { return qteSoundBrowser->channel != nullptr; });
    driver.Step(
        "Воспроизвести в обзоре", [] { EditorDriver::Click(qteSoundBrowser->btPlay); },
        [] {
            // Both channels must be playing at once: the browser's second tone and the window's
            // first tone.
            return Playing(qteSoundBrowser->channel.get()) && Playing(qteObjectPropsWnd->soundChannel.get());
        });
}

void ObjectPropsBrowsersThenExitWithSounds(EditorDriver& driver)
{
    // The order matters: each call leaves open the window the next one clicks in.
    OpenModelProperties(driver);
    ChooseModelInBrowser(driver);
    PlaySoundsAndBrowse(driver);
    // The browser is modal: no click reaches the main window, so its menu item is triggered in-process, as
    // its shortcut would.
    driver.Step(
        "Выход", [] { EditorDriver::MenuItem("miExit")->trigger(); }, EditorDriver::MessageBoxShown);
    // The map changed, so exit asks about saving. The answer is no.
    driver.Last("Не сохранять карту", [] { EditorDriver::AnswerQuestion(false); });
}
