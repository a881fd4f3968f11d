// The settings window's game configuration page.
#include "ui/QteConfigForm.h"

#include "core/AppFiles.h"
#include "core/ConsoleOutput.h"
#include "core/PromptService.h"
#include "document/GameConfig.h"
#include "ui/DisplayText.h"
#include "ui/FgdListEntry.h"
#include "ui/FormControls.h"
#include "ui/FormNumbers.h"
#include "ui/GameConfigControls.h"
#include "ui/GameConfigWizardSteps.h"
#include "ui/QteAddGameConfig.h"
#include "ui/QteDefaultGameParamsForm.h"
#include "ui/QteGameConfigWizard.h"
#include "ui/ShownFrom.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace
{
// A file's bytes under the program folder; nothing when it cannot be read.
std::optional<std::string> AppFileBytes(const char* name)
{
    // Binary mode gives the file's bytes exactly as stored, without newline translation, so
    // comparing two reads shows whether the file's contents really changed.
    std::ifstream file(QTE_AppFilePath(name), std::ios::binary);
    if (!file)
        return std::nullopt;
    // The istreambuf iterators read up to end of file. An empty but readable file gives an empty
    // string, which is not the same as the nullopt returned for a file that cannot be opened.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Used in place of a grid size of 0. It matches the text edWorldSize starts with.
constexpr int DEFAULT_WORLD_SIZE = 8192;
// A typed world size above this asks for confirmation first. If the answer is no, the size is cut
// to this value: for example, 200000 is stored as 131072.
constexpr int32_t LARGEST_PLAIN_WORLD = 131072;
// Any default texture scale below this, including 0 and negative values, is replaced by 1.0 both
// when a configuration is shown and when it is applied.
constexpr float SMALLEST_TEXTURE_SCALE = 0.0001f;
constexpr int PAGE_WIDTH = 604;
constexpr int FIELD_LEFT = 120;
constexpr int BUTTON_LEFT = 510;
constexpr int BUTTON_WIDTH = 88;
// Widths of the alias, description and path columns, in that order. The loop that sets them
// assumes exactly three entries, one for each table column.
constexpr int PROGRAM_COLUMN_WIDTHS[] = {87, 142, 320};

QPushButton* Button(QWidget* parent, const char* name, const char* text, QRect geometry)
{
    return QTE_FormControl<QPushButton>(parent, name, geometry, text);
}

// The label runs from x 8 to 12 pixels short of FIELD_LEFT. It sits 3 pixels below the row's y so
// that its text lines up with the 21-pixel field beside it.
QLabel* Caption(QWidget* page, const char* text, int y)
{
    return QTE_FormControl<QLabel>(page, "", {8, y + 3, FIELD_LEFT - 12, 16}, text);
}

// The box spans from FIELD_LEFT to 8 pixels before the button column: 510 - 120 - 8 = 382 pixels.
// The placeholder text shows while no entry is current (index -1), which is the state
// ShowNoGameConfig sets.
QComboBox* PluginBox(QWidget* page, const char* name, int y)
{
    auto* box = QTE_FormControl<QComboBox>(page, name, {FIELD_LEFT, y, BUTTON_LEFT - FIELD_LEFT - 8, 21});
    box->setPlaceholderText(QString::fromUtf8(QTE_CHOOSE_TEXT));
    return box;
}

// Selects the first entry carrying the identity; the box keeps its selection when none does.
void SelectIdentity(QComboBox* box, uint32_t identity)
{
    // findData gives -1 when no entry's data equals the identity.
    const int index = box->findData(identity);
    if (index >= 0)
        box->setCurrentIndex(index);
}

// Clicks on the compiler group open the executable dialog, as its caption invites.
class GroupClicks : public QObject
{
public:
    GroupClicks(QObject* parent, std::function<void()> click) : QObject(parent), m_Click(std::move(click)) {}

protected:
    // Only a left-button release calls the callback. The event is then passed on to QObject's
    // default filter, so the group box still handles it normally.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_Click();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_Click;
};

// A plain function with no captures, so it can be registered as the list-refresh hook. It does
// nothing while qteConfigForm is null.
void FillGameConfigsOfTheForm()
{
    if (qteConfigForm)
        qteConfigForm->FillGameConfigs();
}
} // namespace

void TQteConfigForm::BuildGameConfigsPage()
{
    tsGameConfigs = QTE_FormPage(Tabs, "tsGameConfigs", "Игровые конфигурации");
    pcGameConfig = new QTabWidget(tsGameConfigs);
    pcGameConfig->setObjectName("pcGameConfig");
    tsGameCFGPlugins = QTE_FormPage(pcGameConfig, "tsGameCFGPlugins", "Основное");
    lbGameCfg = new QLabel(QString::fromUtf8("Конфигурация для:"), tsGameCFGPlugins);
    lbGameCfg->setObjectName("lbGameCfg");
    lbGameCfg->move(8, 12);
    lbGameCfg->adjustSize();
    cbGameCfg = new QComboBox(tsGameCFGPlugins);
    cbGameCfg->setObjectName("cbGameCfg");
    // This must run before the geometry below, because it creates btAddGame, whose x position
    // limits the list's width. For example, a title ending at x 110 gives a left edge of max(112,
    // 115) = 115; btAddGame at x 414 then gives a width of min(300, 414 - 6 - 115) = 293.
    CreateGameConfigPage();
    // The list starts after its title, however wide the font makes that, and ends before "Добавить".
    const int listLeft = std::max(112, lbGameCfg->geometry().right() + 5);
    cbGameCfg->setGeometry(listLeft, 8, std::min(300, btAddGame->x() - 6 - listLeft), 21);

    // currentIndexChanged also fires when the index changes in code, such as clear() giving -1 or
    // FillGameConfigs choosing the last entry. m_iChosenConfig therefore follows every change.
    connect(cbGameCfg, &QComboBox::currentIndexChanged, this, [this](int index) { m_iChosenConfig = index; });
    // activated fires only when the user picks an entry. FillGameConfigs calls cbGameCfgChange
    // itself after it sets the index in code.
    connect(cbGameCfg, &QComboBox::activated, this, [this] { cbGameCfgChange(); });
}

void TQteConfigForm::LoadGameConfigs()
{
    // The refresh hook is registered before the reload, so it is already in place while the reload
    // runs.
    QTE_SetGameConfigListRefresh(FillGameConfigsOfTheForm);
    QTE_ReloadGameConfigs();
}

void TQteConfigForm::ForgetGameConfigs()
{
    // Clears the hook, so no later refresh reaches this form through FillGameConfigsOfTheForm.
    QTE_SetGameConfigListRefresh(nullptr);
}

void TQteConfigForm::CreateGameConfigPage()
{
    // The apply button stands under the inner pages.
    pcGameConfig->setGeometry(4, 4, 612, 500);
    // The apply button is parented to the outer page and sits at y 510, just below the inner tabs,
    // which end at 504. It stays visible on both inner pages.
    btApplyChanges = Button(tsGameConfigs, "btApplyChanges", "Применить изменения в игровой конфигурации",
                            {4, 510, 612, 25});

    QWidget* page = tsGameCFGPlugins;
    btAddGame = Button(page, "btAddGame", "Добавить", {BUTTON_LEFT - 96, 6, BUTTON_WIDTH, 25});
    btDeleteGameCFG = Button(page, "btDeleteGameCFG", "Удалить ", {BUTTON_LEFT, 6, BUTTON_WIDTH, 25});
    btNewConfigMaster =
        Button(page, "btNewConfigMaster", "Мастер...", {BUTTON_LEFT - 96, 36, BUTTON_WIDTH + 96, 25});
    Caption(page, "Размер мира:", 70);
    edWorldSize = QTE_FormControl<QLineEdit>(page, "edWorldSize", {FIELD_LEFT, 70, 100, 21});
    // Only digits are accepted, so no sign or decimal point can be typed. The text can still be
    // empty, and the apply has to handle that.
    edWorldSize->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edWorldSize));
    edWorldSize->setText("8192");
    Caption(page, "Путь до игры:", 100);
    edGamePath =
        QTE_FormControl<QLineEdit>(page, "edGamePath", {FIELD_LEFT, 100, BUTTON_LEFT - FIELD_LEFT - 8, 21});
    btGamePath = Button(page, "btGamePath", "Обзор", {BUTTON_LEFT, 98, BUTTON_WIDTH, 25});
    Caption(page, "Имя мода:", 130);
    edModName = QTE_FormControl<QLineEdit>(page, "edModName", {FIELD_LEFT, 130, 200, 21});

    Caption(page, "Плагин текстур:", 170);
    cbTexturesPlugin = PluginBox(page, "cbTexturesPlugin", 170);
    btConfigTexturePlugin =
        Button(page, "btConfigTexturePlugin", "Настроить", {BUTTON_LEFT, 168, BUTTON_WIDTH, 25});
    lbMapExporter = Caption(page, "Экспортер карт:", 200);
    // The label gets an object name and a member so that it can be switched on and off with the
    // other controls in GameConfigControls.
    lbMapExporter->setObjectName("lbMapExporter");
    cbMapExporter = PluginBox(page, "cbMapExporter", 200);
    btConfigMapExporter =
        Button(page, "btConfigMapExporter", "Настроить", {BUTTON_LEFT, 198, BUTTON_WIDTH, 25});
    Caption(page, "Рендер энтитей:", 230);
    cbRenderEngine = PluginBox(page, "cbRenderEngine", 230);
    btConfigRenderer = Button(page, "btConfigRenderer", "Настроить", {BUTTON_LEFT, 228, BUTTON_WIDTH, 25});
    Caption(page, "Симулятор игры:", 260);
    cbGameSims = PluginBox(page, "cbGameSims", 260);
    btSetupGameSim = Button(page, "btSetupGameSim", "Настроить", {BUTTON_LEFT, 258, BUTTON_WIDTH, 25});
    btDefaultParams = Button(page, "btDefaultParams", "Умолчания...", {8, 300, 120, 25});

    tsGameCFGFiles = QTE_FormPage(pcGameConfig, "tsGameCFGFiles", "Файлы");
    auto* gbFGD = QTE_FormControl<QGroupBox>(tsGameCFGFiles, "gbFGD", {4, 4, PAGE_WIDTH - 8, 190});
    gbFGD->setTitle(QString::fromUtf8("FGD Файлы"));
    lbFGDPaths = QTE_FormControl<QListWidget>(gbFGD, "lbFGDPaths", {8, 20, 450, 160});
    lbFGDPaths->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    btAddFGD = Button(gbFGD, "btAddFGD", "Добавить...", {466, 20, 120, 25});
    btRemoveFGD = Button(gbFGD, "btRemoveFGD", "Удалить", {466, 50, 120, 25});
    btEditFGD = Button(gbFGD, "btEditFGD", "Редактировать...", {466, 80, 120, 25});

    gbCompiler = QTE_FormControl<QGroupBox>(tsGameCFGFiles, "gbCompiler", {4, 200, PAGE_WIDTH - 8, 260});
    gbCompiler->setTitle(QString::fromUtf8("Программы используемые для компиляции"));
    // The table starts with zero rows. ShowGameConfig sets the row count from the chosen
    // configuration.
    sgBuildPrograms = new QTableWidget(0, 3, gbCompiler);
    sgBuildPrograms->setObjectName("sgBuildPrograms");
    sgBuildPrograms->setGeometry(8, 20, PAGE_WIDTH - 24, 200);
    for (int column = 0; column < 3; ++column)
        sgBuildPrograms->setColumnWidth(column, PROGRAM_COLUMN_WIDTHS[column]);
    sgBuildPrograms->verticalHeader()->hide();
    sgBuildPrograms->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btAddBuildProgram = Button(gbCompiler, "btAddBuildProgram", "Добавить", {8, 226, 100, 25});
    btRemoveBuildProgram = Button(gbCompiler, "btRemoveBuildProgram", "Удалить", {116, 226, 100, 25});
    btBrowseForFile = Button(gbCompiler, "btBrowseForFile", "...", {224, 226, 40, 25});
    btBrowseForFile->setToolTip(QString::fromUtf8("Выбрать файл программы"));

    connect(btApplyChanges, &QPushButton::clicked, this, [this] { btApplyChangesClick(); });
    connect(btAddGame, &QPushButton::clicked, this, [this] { btAddGameClick(); });
    connect(btDeleteGameCFG, &QPushButton::clicked, this, [this] { btDeleteGameCFGClick(); });
    connect(btNewConfigMaster, &QPushButton::clicked, this, [this] { btNewConfigMasterClick(); });
    connect(btGamePath, &QPushButton::clicked, this, [this] { btCSGPathClick(btGamePath); });
    // The filter is parented to gbCompiler, so it is deleted along with the group box.
    gbCompiler->installEventFilter(new GroupClicks(gbCompiler, [this] { btCSGPathClick(gbCompiler); }));
    connect(btDefaultParams, &QPushButton::clicked, this, [this] { btDefaultParamsClick(); });
    connect(btAddFGD, &QPushButton::clicked, this, [this] { btAddFGDClick(); });
    connect(btRemoveFGD, &QPushButton::clicked, this, [this] { btRemoveFGDClick(); });
    connect(btEditFGD, &QPushButton::clicked, this, [this] { btEditFGDClick(); });
    connect(btAddBuildProgram, &QPushButton::clicked, this, [this] { btAddBuildProgramClick(); });
    connect(btRemoveBuildProgram, &QPushButton::clicked, this, [this] { btRemoveBuildProgramClick(); });
    connect(btBrowseForFile, &QPushButton::clicked, this, [this] { btBrowseForFileClick(); });
    connect(btConfigTexturePlugin, &QPushButton::clicked, this, [this] { btConfigTexturePluginClick(); });
    connect(btConfigMapExporter, &QPushButton::clicked, this, [this] { btConfigMapExporterClick(); });
    connect(btConfigRenderer, &QPushButton::clicked, this, [this] { btConfigRendererClick(); });
    connect(btSetupGameSim, &QPushButton::clicked, this, [this] { btSetupGameSimClick(); });
    // Every configuration control starts disabled until a configuration is chosen and shown.
    DisableGameConfigControls();
}

bool TQteConfigForm::ODExePath(std::string& path)
{
    // Callers use path only when this returns true.
    return QTE_GetPromptService().OpenFile(QTE_PROGRAM_FILTER, path);
}

bool TQteConfigForm::ODFGD(std::string& path)
{
    return QTE_GetPromptService().OpenFile(QTE_FGD_FILTER, path);
}

qte_game_cfg_s* TQteConfigForm::ChosenGameConfig() const
{
    // Each entry's data is the configuration pointer added in FillGameConfigs. With no current
    // entry, currentData is an invalid QVariant and this returns null.
    return static_cast<qte_game_cfg_s*>(cbGameCfg->currentData().value<void*>());
}

// Rebuilds the list from g_GameConfigs, with each entry holding a raw configuration pointer. That
// is why the list must be refilled whenever a configuration leaves g_GameConfigs.
void TQteConfigForm::FillGameConfigs()
{
    cbGameCfg->clear();
    for (qte_game_cfg_s* config : g_GameConfigs)
        cbGameCfg->addItem(QTE_DisplayText(config->m_szGameName),
                           QVariant::fromValue(static_cast<void*>(config)));
    if (cbGameCfg->count() == 0)
    {
        ShowNoGameConfig();
        return;
    }
    // The last configuration is chosen. setCurrentIndex does not emit activated, so the
    // configuration is shown explicitly on the next line.
    cbGameCfg->setCurrentIndex(cbGameCfg->count() - 1);
    cbGameCfgChange();
}

void TQteConfigForm::cbGameCfgChange()
{
    // Controls are enabled before the values are written into them. When the current entry carries
    // no pointer, they stay enabled and keep their earlier values.
    EnableGameConfigControls();
    if (qte_game_cfg_s* config = ChosenGameConfig())
        ShowGameConfig(config);
}

void TQteConfigForm::ShowGameConfig(qte_game_cfg_s* config)
{
    // These repairs write into the configuration itself, not just into the display, so a later
    // apply stores the repaired values. For example, a lightmap scale of 0 or -3 becomes 1.
    if (config->m_iGridSize == 0)
        config->m_iGridSize = DEFAULT_WORLD_SIZE;
    if (config->m_fDefaultTextureScale < SMALLEST_TEXTURE_SCALE)
        config->m_fDefaultTextureScale = 1.0f;
    if (config->m_iDefaultLightmapScale < 1)
        config->m_iDefaultLightmapScale = 1;

    lbFGDPaths->clear();
    for (int32_t i = 0; i < config->m_iFGDCount; ++i)
        QTE_AddListItemBytes(lbFGDPaths, config->m_pszFGDFiles[i]);
    // Widths are recomputed only after the whole list is rebuilt, because one extent is shared by
    // all lines.
    UpdateFgdListExtent();

    // setRowCount drops or adds rows to match the count. A count of 0 leaves the table empty.
    sgBuildPrograms->setRowCount(config->m_iBuildProgramCount);
    for (int32_t i = 0; i < config->m_iBuildProgramCount; ++i)
    {
        const qte_build_program_s& program = config->m_pBuildPrograms[i];
        QTE_SetGridCellBytes(sgBuildPrograms, i, 0, program.m_szAlias);
        QTE_SetGridCellBytes(sgBuildPrograms, i, 1, program.m_szDescription);
        QTE_SetGridCellBytes(sgBuildPrograms, i, 2, program.m_szPath);
    }
    // The header labels are set again each time a configuration is shown.
    sgBuildPrograms->setHorizontalHeaderLabels(
        {QString::fromUtf8("Псевдноним"), QString::fromUtf8("Описание"), QString::fromUtf8("Путь")});

    edGamePath->setText(QTE_DisplayText(config->m_szGamePath));
    edModName->setText(QTE_DisplayText(config->m_szModName));
    edWorldSize->setText(QString::number(config->m_iGridSize));

    // A configuration whose identity is in no entry of a box leaves that box on whatever entry it
    // already showed.
    SelectIdentity(cbTexturesPlugin, config->m_uidTextureLoader);
    SelectIdentity(cbMapExporter, config->m_uidMapExporter);
    SelectIdentity(cbRenderEngine, config->m_uidRenderEngine);
    SelectIdentity(cbGameSims, config->m_uidGameSimulator);
}

namespace
{
// These controls are switched on and off together. The chooser and the whole files page are
// included. btAddGame and btNewConfigMaster are not, so a configuration can still be added when
// none exists.
std::vector<QWidget*> GameConfigControls(const TQteConfigForm& form)
{
    return {form.cbGameCfg,
            form.btDeleteGameCFG,
            form.edWorldSize,
            form.edGamePath,
            form.cbTexturesPlugin,
            form.cbMapExporter,
            form.cbRenderEngine,
            form.cbGameSims,
            form.edModName,
            form.lbMapExporter,
            form.btGamePath,
            form.btDefaultParams,
            form.btAddFGD,
            form.btRemoveFGD,
            form.btEditFGD,
            form.btAddBuildProgram,
            form.btRemoveBuildProgram,
            form.btConfigMapExporter,
            form.btConfigRenderer,
            form.btConfigTexturePlugin,
            form.btSetupGameSim,
            form.tsGameCFGFiles,
            form.btApplyChanges};
}
} // namespace

void TQteConfigForm::ShowNoGameConfig()
{
    // The last configuration deleted: none of its values may stay shown as if they could still be edited.
    DisableGameConfigControls();
    edWorldSize->clear();
    edGamePath->clear();
    edModName->clear();
    for (QComboBox* box : {cbTexturesPlugin, cbMapExporter, cbRenderEngine, cbGameSims})
        box->setCurrentIndex(-1);
    lbFGDPaths->clear();
    sgBuildPrograms->setRowCount(0);
}

void TQteConfigForm::DisableGameConfigControls()
{
    for (QWidget* control : GameConfigControls(*this))
        control->setEnabled(false);
}

void TQteConfigForm::EnableGameConfigControls()
{
    for (QWidget* control : GameConfigControls(*this))
        control->setEnabled(true);
}

void TQteConfigForm::FillGameConfigPluginChoices()
{
    // The map exporters are collected into a fresh local list on each call. The other boxes are
    // filled straight from the global plug-in lists.
    QTE_FillPluginChoices(cbTexturesPlugin, g_TexturePlugins);
    TPluginList exporters;
    QTE_ListMapExporters(exporters);
    QTE_FillPluginChoices(cbMapExporter, exporters);
    QTE_FillPluginChoices(cbRenderEngine, g_RenderPlugins);
    QTE_FillPluginChoices(cbGameSims, g_GameSimPlugins);
}

void TQteConfigForm::ShowChosenGameConfig()
{
    // An empty chooser, or one with no current entry, clears the page instead of showing a
    // configuration.
    if (cbGameCfg->currentIndex() < 0)
    {
        ShowNoGameConfig();
        return;
    }
    // Controls stay disabled while values are written into them and are enabled again afterwards.
    DisableGameConfigControls();
    if (qte_game_cfg_s* config = ChosenGameConfig())
        ShowGameConfig(config);
    EnableGameConfigControls();
}

void TQteConfigForm::UpdateFgdListExtent()
{
    // Every line as wide as the widest, so that the list scrolls sideways over the whole of it.
    int widest = 0;
    const QFontMetrics metrics(lbFGDPaths->font());
    for (int i = 0; i < lbFGDPaths->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(lbFGDPaths->item(i)->text()));
    // Each line gets the width of the widest text plus 4 pixels, and a height of the font height
    // plus 2. For example, if the widest line is 300 pixels, every line is 304 pixels wide. An
    // empty list has no lines to size.
    const int extent = lbFGDPaths->count() == 0 ? 0 : widest + 4;
    for (int i = 0; i < lbFGDPaths->count(); ++i)
        lbFGDPaths->item(i)->setSizeHint(QSize(extent, metrics.height() + 2));
}

void TQteConfigForm::btApplyChangesClick()
{
    // Nothing is applied when the chooser is empty or its current entry carries no configuration.
    qte_game_cfg_s* config = ChosenGameConfig();
    if (cbGameCfg->count() == 0 || !config)
        return;
    // The same repairs as in ShowGameConfig. They cover values changed in the defaults dialog
    // after the configuration was shown.
    if (config->m_fDefaultTextureScale < SMALLEST_TEXTURE_SCALE)
        config->m_fDefaultTextureScale = 1.0f;
    if (config->m_iDefaultLightmapScale < 1)
        config->m_iDefaultLightmapScale = 1;

    // Texts shown from the configuration's bytes and left unchanged store those bytes again: a
    // Windows-1251 path would name another file as UTF-8.
    std::vector<QTE_WizardProgramRow> programs;
    for (int row = 0; row < sgBuildPrograms->rowCount(); ++row)
        programs.push_back({QTE_GridCellText(sgBuildPrograms, row, 0),
                            QTE_GridCellText(sgBuildPrograms, row, 1),
                            QTE_GridCellText(sgBuildPrograms, row, 2)});
    QTE_WizardSavePrograms(config, programs);
    std::vector<std::string> fgdFiles;
    for (int i = 0; i < lbFGDPaths->count(); ++i)
        fgdFiles.push_back(QTE_ListItemText(lbFGDPaths->item(i)));
    QTE_WizardSavePaths(config, QTE_StoredText(edGamePath->text(), QByteArray(config->m_szGamePath)),
                        QTE_StoredText(edModName->text(), QByteArray(config->m_szModName)), fgdFiles);

    int32_t worldSize = 0;
    // If the size text cannot be read (for example, it is empty), the apply stops here. By then
    // the programs, paths and FGD list are already in the configuration, but the world size and
    // plug-ins are not, and the file is not written.
    if (!QTE_ReadWholeNumber(edWorldSize->text(), &worldSize))
        return;
    // For example, 200000 with a yes answer is stored as typed. With a no answer it is stored as
    // 131072.
    if (worldSize > LARGEST_PLAIN_WORLD &&
        !QTE_GetPromptService().AskQuestion("Выбранный размер мира может требовать значительное количество "
                                            "оперативной памяти и ресурсов процессора, вы уверены в том что "
                                            "хотите его использовать?",
                                            "Вопрос"))
        worldSize = LARGEST_PLAIN_WORLD;
    config->m_iGridSize = worldSize;
    QTE_WizardSavePlugins(config, QTE_ChosenPluginIdentity(cbTexturesPlugin),
                          QTE_ChosenPluginIdentity(cbMapExporter), QTE_ChosenPluginIdentity(cbRenderEngine),
                          QTE_ChosenPluginIdentity(cbGameSims));
    // The configurations are read at start: only a file that now says something else asks to restart.
    const std::optional<std::string> before = AppFileBytes(config->m_szConfigPath);
    // A restart is asked for only when the update succeeds and the file's bytes differ from those
    // read before it. A file that could not be read before but can be read now also counts as a
    // change.
    if (QTE_UpdateConfig(config) && AppFileBytes(config->m_szConfigPath) != before)
        restartNeeded = true;
}

void TQteConfigForm::btAddGameClick()
{
    if (qteAddGameConfig)
    {
        const QTE_ShownFrom shown(qteAddGameConfig, this);
        // A newly added configuration is only picked up at the next start, so any accepted dialog
        // asks for a restart.
        if (qteAddGameConfig->exec() == QDialog::Accepted)
            restartNeeded = true;
    }
}

void TQteConfigForm::btDeleteGameCFGClick()
{
    qte_game_cfg_s* config = ChosenGameConfig();
    if (!config ||
        !QTE_GetPromptService().AskNoByDefault("Вы уверены что хотите удалить конфигурацию?", "Вопрос"))
        return;
    // The file the configuration was loaded from, never a name read from inside it; only inside configs/.
    const std::string path = config->m_szConfigPath;
    // The file is removed only when the stored path is exactly the path QTE_GameConfigWritePath
    // gives for it. Otherwise, or when the file is already gone (ENOENT), the configuration is
    // still forgotten.
    if (!path.empty() && QTE_GameConfigWritePath(path.c_str()) == path &&
        remove(QTE_AppFilePath(path.c_str()).c_str()) != 0 && errno != ENOENT)
    {
        // The file is still there for the next start: the configuration stays listed.
        const std::string message = "Не удалось удалить файл конфигурации " + path + ": " + strerror(errno);
        QTE_Printf("%s", message.c_str());
        QTE_GetPromptService().ShowMessage(message.c_str(), "Ошибка", QTE_PromptService::ICON_ERROR);
        return;
    }
    // Gone from the list and the choice, so that no apply writes its file again.
    QTE_ForgetGameConfig(config);
    // The list entries hold this configuration's pointer, so the list is rebuilt immediately after
    // the configuration is forgotten.
    FillGameConfigs();
    restartNeeded = true;
}

void TQteConfigForm::btNewConfigMasterClick()
{
    if (qteGameConfigWizard)
    {
        const QTE_ShownFrom shown(qteGameConfigWizard, this);
        qteGameConfigWizard->exec();
    }
}

void TQteConfigForm::btCSGPathClick(const QObject* sender)
{
    std::string path;
    // Without a chosen file nothing changes. Only a call coming from btGamePath goes further.
    if (!ODExePath(path) || sender != btGamePath)
        return;
    qte_game_cfg_s* config = ChosenGameConfig();
    if (!config)
        return;
    // The executable path is written into the configuration as soon as it is chosen, not at apply.
    // The size passed to QTE_StoreConfigText is the size of that field.
    QTE_StoreConfigText(config->m_szGameExePath, sizeof(config->m_szGameExePath), path);
    const size_t slash = path.find_last_of('/');
    // The game path becomes the folder part, up to the last '/'. For example, "/games/hl/hl.exe"
    // gives "/games/hl", and a name with no '/' gives empty text.
    edGamePath->setText(
        QString::fromStdString(slash == std::string::npos ? std::string() : path.substr(0, slash)));
}

void TQteConfigForm::btDefaultParamsClick()
{
    if (qte_game_cfg_s* config = ChosenGameConfig(); config && qteDefaultGameParamsForm)
    {
        const QTE_ShownFrom shown(qteDefaultGameParamsForm, this);
        // The dialog works on the chosen configuration directly. Its changes reach the file at the
        // next apply.
        qteDefaultGameParamsForm->EditDefaults(config);
    }
}

void TQteConfigForm::btAddFGDClick()
{
    std::string path;
    if (!ODFGD(path))
        return;
    // Line widths are recomputed only when QTE_AddFgdToList reports an addition.
    if (QTE_AddFgdToList(*lbFGDPaths, path))
        UpdateFgdListExtent();
}

void TQteConfigForm::btRemoveFGDClick()
{
    const QList<QListWidgetItem*> selected = lbFGDPaths->selectedItems();
    // Only the first selected line is removed. Deleting a QListWidgetItem removes it from its
    // list.
    if (!selected.isEmpty())
        delete selected.front();
}

void TQteConfigForm::btEditFGDClick()
{
    const QList<QListWidgetItem*> selected = lbFGDPaths->selectedItems();
    if (!selected.isEmpty())
        QTE_OpenInTextEditor(QTE_ListItemText(selected.front()));
}

void TQteConfigForm::btAddBuildProgramClick()
{
    const int row = sgBuildPrograms->rowCount();
    sgBuildPrograms->insertRow(row);
    // The new row is appended at the end and filled with QTE_NewProgramRow's alias, description
    // and path.
    const QTE_WizardProgramRow added = QTE_NewProgramRow();
    QTE_SetGridCell(sgBuildPrograms, row, 0, QString::fromStdString(added.alias));
    QTE_SetGridCell(sgBuildPrograms, row, 1, QString::fromStdString(added.description));
    QTE_SetGridCell(sgBuildPrograms, row, 2, QString::fromStdString(added.path));
}

void TQteConfigForm::btRemoveBuildProgramClick()
{
    // The first program stays.
    const int row = QTE_TopSelectedRow(sgBuildPrograms);
    // Row 0 is never removed, and a negative row (nothing selected) is ignored.
    if (row >= 1)
        sgBuildPrograms->removeRow(row);
}

void TQteConfigForm::btBrowseForFileClick()
{
    const int row = QTE_TopSelectedRow(sgBuildPrograms);
    std::string path;
    if (row < 0 || !ODExePath(path))
        return;
    // Only the path column is replaced. The alias and description are kept.
    QTE_SetGridCell(sgBuildPrograms, row, 2, QString::fromStdString(path));
}

void TQteConfigForm::ConfigurePluginOf(const QComboBox* box, const TPluginList& plugins)
{
    // The configuration-editing flag stays down: the plug-in edits its settings for every configuration.
    if (QTE_ConfigureChosenPlugin(box, plugins))
        restartNeeded = true;
}

void TQteConfigForm::btConfigTexturePluginClick()
{
    ConfigurePluginOf(cbTexturesPlugin, g_TexturePlugins);
}

void TQteConfigForm::btConfigMapExporterClick()
{
    ConfigurePluginOf(cbMapExporter, g_ExportPlugins);
}

void TQteConfigForm::btConfigRendererClick()
{
    ConfigurePluginOf(cbRenderEngine, g_RenderPlugins);
}

void TQteConfigForm::btSetupGameSimClick()
{
    ConfigurePluginOf(cbGameSims, g_GameSimPlugins);
}
