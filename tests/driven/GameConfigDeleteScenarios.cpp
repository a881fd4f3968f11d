/*
 * Drives the editor through the X server, as a user would, to delete every game configuration
 * under an open map and then compile, and to refuse a configuration at a start with a map
 * argument. Each driver step pairs an action with a condition that ends it, and the steps follow
 * one another as written, so each relies on the window the step before left in front. Where the
 * test is about what the user sees, checks read the screen: MarkedPixels counts text pixels in a
 * field, and StoredIdentity reads plug-in identities from the configuration file to compare with
 * the page.
 */
#include "tests/driven/GameConfigDeleteScenarios.h"

#include "core/AppFiles.h"
#include "tests/driven/ServerClicks.h"
#include "tests/driven/ServerKeys.h"
#include "tests/driven/ToolsMenuSteps.h"
#include "tests/support/EditorDriver.h"
#include "tests/support/FileContents.h"
#include "ui/GameConfigControls.h"
#include "ui/QteAddGameConfig.h"
#include "ui/QteConfigForm.h"
#include "ui/QteMainWindow.h"
#include "ui/QteMapCompileWindow.h"
#include "ui/QteUpdatesWindow.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace
{
// A text pixel stands this far (in grey levels) from a field's background, disabled text included.
constexpr int TEXT_CONTRAST = 24;

// A null pointer counts as hidden rather than being dereferenced.
bool Shown(const QWidget* window)
{
    return window && window->isVisible();
}

// Screen coordinates, because server clicks land wherever the screen shows the widget.
QPoint Centre(const QWidget* widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// The widget's inside, without its frame, in screen coordinates.
QRect Inside(const QWidget* widget)
{
    // The 3-pixel inset keeps frame colours out of the count: a 100 by 24 field at (10, 20) gives
    // the rectangle from (13, 23) to (106, 40).
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()).adjusted(3, 3, -3, -3);
}

// The pixels inside the field, as the screen shows them, that stand out from its commonest colour: the
// text it shows.
int MarkedPixels(const QImage& screen, const QWidget* field)
{
    // The commonest colour inside is taken as the background, whatever fill the style paints.
    const QRect inside = Inside(field);
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[screen.pixel(x, y)];
    const auto commonest = std::max_element(counts.begin(), counts.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
    int marked = 0;
    for (const auto& [colour, count] : counts)
        if (std::abs(qGray(colour) - qGray(commonest->first)) > TEXT_CONTRAST)
            marked += count;
    return marked;
}

// The text of the message box in front as one line of the report: its line breaks as " | ".
std::string BoxTextInOneLine()
{
    std::string text = EditorDriver::MessageBoxText();
    // The search resumes at the replaced position, which now holds a space and no newline, so
    // "a\nb\nc" becomes "a | b | c".
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
        text.replace(at, 1, " | ");
    return text;
}

// The identity a configuration file stores under the key; 0 when it stores none.
uint32_t StoredIdentity(const std::string& file, const std::string& key)
{
    const std::string start = "\t" + key + " = \"";
    const size_t at = file.find(start);
    // The detour through int32_t turns a stored negative into its unsigned bit pattern: "-1" gives
    // 4294967295, "12345" gives 12345.
    return at == std::string::npos ? 0
                                   : static_cast<uint32_t>(static_cast<int32_t>(
                                         strtol(file.c_str() + at + start.size(), nullptr, 10)));
}

// The button of the settings page clicked where the screen shows it.
void ClickOnPage(QPushButton* TQteConfigForm::*button)
{
    // The pointer to member picks a button of the settings form, so callers need not reach the
    // form itself.
    ClickServerButton(Centre(qteConfigForm->*button));
}

// "Удалить" on the page and "Да" to its question, both through the server; the last step ends once the
// page lists that many configurations.
void DeleteChosenConfig(EditorDriver& driver, const std::string& name, int left)
{
    // This click only has to raise the confirmation question; the count check waits for the
    // answer.
    driver.Step(
        "Удалить " + name, [] { ClickOnPage(&TQteConfigForm::btDeleteGameCFG); },
        EditorDriver::MessageBoxShown);
    // The question stays until the server has brought the click to it.
    driver.StepOverBox(
        "Да", [] { ClickBoxButtonOnScreen(QMessageBox::Yes); },
        [left] { return !EditorDriver::MessageBoxShown() && qteConfigForm->cbGameCfg->count() == left; });
}
} // namespace

void DeletedGameConfigsOnThePageAndAtCompile(EditorDriver& driver)
{
    driver.Step("Главное окно", {}, EditorDriver::MainWindowReady);
    driver.Step(
        "Ctrl+N",
        []
        {
            // Activated first so the chord goes to the main window; any active document window
            // ends the step.
            EditorDriver::ActivateWindow(qteMainWindow);
            TapServerChord({"Control_L", "n"});
        },
        [] { return EditorDriver::ActiveWindow() != nullptr; });
    driver.Step(
        "Инструменты", [] { ClickServerButton(MenuBarItemOnScreen("miTools")); },
        [] { return MenuShown(ToolsMenu()); });
    // Ends only when the settings window opens on its game-configuration page, since no tab is
    // clicked here.
    driver.Step(
        "Настройки...", [] { ClickServerButton(ItemOnScreen(ToolsMenu(), "miConfig")); },
        [] { return Shown(qteConfigForm) && qteConfigForm->tsGameConfigs->isVisible(); });
    driver.Step(
        "Добавить", [] { ClickOnPage(&TQteConfigForm::btAddGame); }, [] { return Shown(qteAddGameConfig); });
    driver.Step(
        "Имя Second",
        []
        {
            // The condition wants the exact text, so a lost or doubled key keeps the step waiting.
            EditorDriver::ActivateWindow(qteAddGameConfig);
            TypeServerText("Second");
        },
        [] { return qteAddGameConfig->edConfigName->text() == "Second"; });
    // The dialog must close leaving Second chosen, which the deletion below relies on.
    driver.Step(
        "Ок", [] { ClickServerButton(Centre(qteAddGameConfig->btOk)); },
        [] { return !Shown(qteAddGameConfig) && qteConfigForm->cbGameCfg->currentText() == "Second"; });
    // Each plug-in role is compared between its combo box and the identity config0000.cfg stores
    // under the role's key, and noted either way.
    driver.Step("Second на странице",
                [&driver]
                {
                    const std::string file = ReadWholeFile(QTE_GetAppDirectory() + "/configs/config0000.cfg");
                    const std::pair<const char*, const QComboBox*> roles[] = {
                        {"m_uidTextureLoader", qteConfigForm->cbTexturesPlugin},
                        {"m_uidMapExporter", qteConfigForm->cbMapExporter},
                        {"m_uidRenderEngine", qteConfigForm->cbRenderEngine},
                        {"m_uidGameSimulator", qteConfigForm->cbGameSims}};
                    for (const auto& [key, box] : roles)
                    {
                        const uint32_t shown = QTE_ChosenPluginIdentity(box);
                        const uint32_t stored = StoredIdentity(file, key);
                        driver.Note(std::string(key) + " page " + std::to_string(shown) + " file " +
                                    std::to_string(stored));
                        driver.Expect(shown == stored,
                                      std::string("the page shows the plug-in the file names: ") + key);
                    }
                });
    // Second first, leaving one, then Half-Life, leaving none; the counts end each deletion.
    DeleteChosenConfig(driver, "Second", 1);
    DeleteChosenConfig(driver, "Half-Life", 0);
    // The page has painted what it now holds once two looks at the screen find it the same.
    auto last = std::make_shared<QImage>();
    driver.Step("Страница нарисована", {},
                [last]
                {
                    // Only the form's rectangle is compared, so changes elsewhere do not hold the
                    // step back.
                    const QImage page = EditorDriver::Screen().copy(
                        QRect(qteConfigForm->mapToGlobal(QPoint(0, 0)), qteConfigForm->size()));
                    const bool still = page == *last;
                    *last = page;
                    return still;
                });
    driver.Step(
        "Конфигураций нет",
        [&driver]
        {
            // One screenshot judges all three fields at the same moment.
            const QImage screen = EditorDriver::Screen();
            for (const QLineEdit* field :
                 {qteConfigForm->edWorldSize, qteConfigForm->edGamePath, qteConfigForm->edModName})
            {
                const int marked = MarkedPixels(screen, field);
                driver.Note(field->objectName().toStdString() + " marks " + std::to_string(marked));
                driver.Expect(marked == 0, field->objectName().toStdString() + " shows nothing, screen " +
                                               EditorDriver::SaveScreen(screen, "no_config_page"));
            }
            // Controls that need a configuration must be off with none left; Add stays on so one
            // can be made.
            for (const QWidget* control : std::initializer_list<const QWidget*>{
                     qteConfigForm->edGamePath, qteConfigForm->btGamePath, qteConfigForm->btSetupGameSim,
                     qteConfigForm->btDeleteGameCFG, qteConfigForm->btApplyChanges})
                driver.Expect(!control->isEnabled(), control->objectName().toStdString() + " is off");
            driver.Expect(qteConfigForm->btAddGame->isEnabled(), "btAddGame stays on");
        });
    driver.Step(
        "Escape",
        []
        {
            // Escape closes settings and raises the restart question.
            EditorDriver::ActivateWindow(qteConfigForm);
            TapServerKey(ServerKey::Escape);
        },
        EditorDriver::MessageBoxShown);
    driver.StepOverBox(
        "Не перезапускать", [] { ClickBoxButtonOnScreen(QMessageBox::No); },
        [] { return !Shown(qteConfigForm) && !EditorDriver::MessageBoxShown(); });
    driver.Step(
        "F9",
        []
        {
            // F9 with no configuration left must raise a box; the condition also requires the
            // compile window not to show.
            EditorDriver::ActivateWindow(qteMainWindow);
            TapServerChord({"F9"});
        },
        EditorDriver::MessageBoxShown);
    driver.StepOverBox(
        "OK",
        [&driver]
        {
            driver.Note("box " + BoxTextInOneLine());
            ClickBoxButtonOnScreen(QMessageBox::Ok);
        },
        [] { return !EditorDriver::MessageBoxShown() && !Shown(qteMapCompileWindow); });
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}

// The question is already up at start, so the first step only waits for it.
void MapArgumentWithoutGameConfig(EditorDriver& driver)
{
    driver.Step("Вопрос о конфигурации", {}, EditorDriver::MessageBoxShown);
    driver.StepOverBox(
        "Нет",
        [&driver]
        {
            driver.Note("question " + BoxTextInOneLine());
            ClickBoxButtonOnScreen(QMessageBox::No);
        },
        // The question gone: another box, or none.
        [] { return EditorDriver::MessageBoxText().rfind("Не найдено", 0) != 0; });
    driver.StepOverBox(
        "OK",
        [&driver]
        {
            driver.Note("box " + BoxTextInOneLine());
            ClickBoxButtonOnScreen(QMessageBox::Ok);
        },
        [] { return !EditorDriver::MessageBoxShown() && EditorDriver::MainWindowReady(); });
    driver.Step("Обновления",
                [&driver]
                {
                    // Only noted: whether the updates worker still runs, and the status bar's
                    // message.
                    driver.Note(std::string("updates ") +
                                (qteUpdatesWindow->WorkerRunning() ? "checking" : "idle") + " status \"" +
                                qteUpdatesWindow->Status->currentMessage().toStdString() + "\"");
                });
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}
