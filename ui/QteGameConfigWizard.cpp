/*
 * Runs a five-page wizard that builds one new game configuration in m_Config and then registers
 * it. Each showing resets m_Config and the fields, and each Next or Back writes the page being
 * left into m_Config through SaveStep. Done writes all five pages again before naming the file,
 * computing its write path and passing the configuration to QTE_UpdateConfig. Arriving at page 5
 * reads the entity classes into a loader held in m_Classes, which fills the default class boxes;
 * done and the destructor release that loader and clear m_Config.
 */
#include "ui/QteGameConfigWizard.h"

#include "core/ConsoleOutput.h"
#include "core/EditorOptions.h"
#include "core/PromptService.h"
#include "core/common/BoundedCopy.h"
#include "document/ClassDescriptors.h"
#include "document/FGDLoader.h"
#include "plugin_host/PluginLists.h"
#include "ui/DisplayText.h"
#include "ui/FgdListEntry.h"
#include "ui/FormControls.h"
#include "ui/GameConfigControls.h"
#include "ui/GameConfigEditingScope.h"
#include "ui/GameConfigWizardSteps.h"
#include "ui/QteAddGameConfig.h"
#include "ui/RestartQuestion.h"
#include "ui/TextFit.h"
#include "views/ButtonPictures.h"

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTableWidget>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <strings.h>

TQteGameConfigWizard* qteGameConfigWizard = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 588;
constexpr int CLIENT_HEIGHT = 425;
// The caption strip and the button strip take 41 pixels each, so the page area between them is 425
// - 82 = 343 high.
constexpr int CAPTION_HEIGHT = 41;
constexpr int BUTTONS_HEIGHT = 41;
constexpr int PICTURE_WIDTH = 145;
// Page width beside the 145-wide picture: 588 - 145 = 443.
constexpr int PAGE_WIDTH = CLIENT_WIDTH - PICTURE_WIDTH;
// Rows the program grid always has when shown; their alias and description come from
// QTE_WizardProgramNames.
constexpr int PROGRAM_ROWS = 4;

// One caption per page; step (1 to 5) indexes it as step - 1, and btDoneClick takes the page count
// from its size.
const char* const STEP_CAPTIONS[] = {"Шаг 1/5 - название конфигурации", "Шаг 2/5 - используемые плагины",
                                     "Шаг 3/5 - пути и фгд файлы", "Шаг 4/5 - компиляторы",
                                     "Шаг 5/5 - параметры и умолчания"};

QLabel* Note(QWidget* page, const char* text, int y, int height)
{
    auto* label = new QLabel(QString::fromUtf8(text), page);
    label->setWordWrap(true);
    label->setGeometry(8, y, PAGE_WIDTH - 16, height);
    return label;
}

QLineEdit* Edit(QWidget* page, const char* name, const char* caption, int y, int width = PAGE_WIDTH - 16)
{
    // The caption goes at y and the field 18 below it; the default width spans the page less an
    // 8-pixel margin on each side.
    auto* label = new QLabel(QString::fromUtf8(caption), page);
    label->setGeometry(8, y, PAGE_WIDTH - 16, 16);
    auto* edit = new QLineEdit(page);
    edit->setObjectName(name);
    edit->setGeometry(8, y + 18, width, 21);
    return edit;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text, QRect geometry)
{
    return QTE_FormControl<QPushButton>(parent, name, geometry, text);
}

QComboBox* Choice(QWidget* page, const char* name, int y, int width)
{
    auto* box = new QComboBox(page);
    box->setObjectName(name);
    // Not editable, so only listed entries can be chosen; with index -1 the placeholder shows.
    box->setEditable(false);
    box->setPlaceholderText(QString::fromUtf8(QTE_CHOOSE_TEXT));
    box->setGeometry(8, y, width, 21);
    return box;
}

QWidget* Page(QStackedWidget* book, int number)
{
    auto* page = new QWidget(book);
    // The object name "StepN" is how ShowStep finds the page again.
    page->setObjectName(QString("Step%1").arg(number));
    book->addWidget(page);
    return page;
}

void FillPluginList(QComboBox* box, const TPluginList& plugins, const char* defaultDescription)
{
    QTE_FillPluginChoices(box, plugins);
    const int chosen = QTE_DefaultPluginIndex(plugins, defaultDescription);
    // Box item n + 1 is selected for plugin n of the list; a default that is not found (-1) leaves
    // the box without a choice.
    box->setCurrentIndex(chosen < 0 ? -1 : chosen + 1);
}

void ConfigurePlugins(const QComboBox* box, const TPluginList& plugins)
{
    // The scope object lives for the whole call to QTE_ConfigureChosenPlugin and ends when this
    // function returns.
    QTE_GameConfigEditingScope editing;
    QTE_ConfigureChosenPlugin(box, plugins);
}
} // namespace

TQteGameConfigWizard::TQteGameConfigWizard(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteGameConfigWizard");
    setWindowTitle("Мастер создания игровой конфигурации");
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);

    auto* captionPanel = new QFrame(this);
    captionPanel->setGeometry(0, 0, CLIENT_WIDTH, CAPTION_HEIGHT);
    captionPanel->setFrameShape(QFrame::StyledPanel);
    lbStepCaption = new QLabel(captionPanel);
    lbStepCaption->setObjectName("lbStepCaption");
    lbStepCaption->setFont(QFont("Tahoma", 14, QFont::Bold));
    lbStepCaption->setGeometry(8, 6, CLIENT_WIDTH - 16, CAPTION_HEIGHT - 12);

    pnPicture = new QFrame(this);
    pnPicture->setObjectName("pnPicture");
    pnPicture->setFrameShape(QFrame::StyledPanel);
    pnPicture->setGeometry(0, CAPTION_HEIGHT, PICTURE_WIDTH, CLIENT_HEIGHT - CAPTION_HEIGHT - BUTTONS_HEIGHT);
    imPicture = new QLabel(pnPicture);
    imPicture->setObjectName("imPicture");
    imPicture->setGeometry(pnPicture->contentsRect());
    // The picture is scaled to the label, which fills the frame's contents rectangle.
    imPicture->setPixmap(QTE_DataPicture("pictures/game_config_wizard.svg", imPicture->size()));

    auto* buttonPanel = new QFrame(this);
    buttonPanel->setGeometry(0, CLIENT_HEIGHT - BUTTONS_HEIGHT, CLIENT_WIDTH, BUTTONS_HEIGHT);
    buttonPanel->setFrameShape(QFrame::StyledPanel);
    // Buttons are placed from the right edge: Back at 339, Next at 418 and Done at 505, each 75
    // wide.
    btPrev = Button(buttonPanel, "btPrev", "< Назад", {CLIENT_WIDTH - 249, 8, 75, 25});
    btNext = Button(buttonPanel, "btNext", "Далее >", {CLIENT_WIDTH - 170, 8, 75, 25});
    btDone = Button(buttonPanel, "btDone", "Готово", {CLIENT_WIDTH - 83, 8, 75, 25});

    nbSteps = new QStackedWidget(this);
    nbSteps->setObjectName("nbSteps");
    nbSteps->setGeometry(PICTURE_WIDTH, CAPTION_HEIGHT, PAGE_WIDTH,
                         CLIENT_HEIGHT - CAPTION_HEIGHT - BUTTONS_HEIGHT);

    QWidget* step1 = Page(nbSteps, 1);
    Note(step1,
         "Укажите ( желательно осмысленное ) название для новой игровой конфигурации. Она будет хранить "
         "настройки редактора под определенную игру\\мод, при наличии нескольких конфигурации будет "
         "предоставлена возможность выбора с какой конфигурацией работать",
         8, 80);
    edConfigName = Edit(step1, "edConfigName", "Название конфигурации:", 92);
    Note(step1, "При желании вы можете указать имя файла в котором будет сохранена конфигурация", 150, 34);
    edCfgFileName = Edit(step1, "edCfgFileName", "Имя файла конфигурации, без расширения:", 188);

    QWidget* step2 = Page(nbSteps, 2);
    Note(step2, "Укажите используемые плагины для этой конфигурации, и настройте их", 4, 32);
    // Each row ties a note to a combo box and a setup button, and writes both new widgets into the
    // members through the pointers.
    struct PluginRow
    {
        const char* text;
        const char* box;
        QComboBox** combo;
        const char* button;
        QPushButton** setup;
    } pluginRows[] = {
        {"Укажите плагин текстур - он будет загружать текстуры используемые на карте", "cbTexturesPlugin",
         &cbTexturesPlugin, "btSetupTexturePlugin", &btSetupTexturePlugin},
        {"Укажите плагин экспорта - он будет сохранять карту в формат используемым компиляторами игры для "
         "которой вы делаете карту",
         "cbExporterPlugin", &cbExporterPlugin, "btSetupExporterPlugin", &btSetupExporterPlugin},
        {"Укажите плагин отрисовки - он будет заниматься отрисовкой моделей игры", "cbRendererPlugin",
         &cbRendererPlugin, "btSetupRendererPlugin", &btSetupRendererPlugin},
        {"Укажите плагин симуляции игры - он будет использоваться для функций требующих физический симулятор",
         "cbGameSims", &cbGameSims, "btSetupGameSimPlugin", &btSetupGameSimPlugin},
    };
    // Rows are 75 apart, starting at 38: notes at 38, 113, 188 and 263, with the box 44 and the
    // button 42 below each note.
    int y = 38;
    for (const PluginRow& row : pluginRows)
    {
        Note(step2, row.text, y, 42);
        *row.combo = Choice(step2, row.box, y + 44, PAGE_WIDTH - 112);
        *row.setup = Button(step2, row.button, "Настроить...", {PAGE_WIDTH - 96, y + 42, 88, 25});
        y += 75;
    }

    QWidget* step3 = Page(nbSteps, 3);
    Note(step3, "Укажите путь до игры и папку мода игры", 8, 20);
    edGamePath = Edit(step3, "edGamePath", "Путь до игры:", 30, PAGE_WIDTH - 104);
    btBrowseForGamePath = Button(step3, "btBrowseForGamePath", "Обзор...", {PAGE_WIDTH - 88, 47, 80, 25});
    edModName = Edit(step3, "edModName", "Имя мода:", 74);
    // Default mod folder; FormShow does not reset it, so an edited name carries over to the next
    // showing.
    edModName->setText("valve");
    auto* fgdCaption = new QLabel(QString::fromUtf8("FGD Файлы:"), step3);
    fgdCaption->setGeometry(8, 120, 200, 16);
    lbFGDFiles = new QListWidget(step3);
    lbFGDFiles->setObjectName("lbFGDFiles");
    lbFGDFiles->setGeometry(8, 138, PAGE_WIDTH - 16, 156);
    btAddFGDFile = Button(step3, "btAddFGDFile", "Добавить...", {8, 302, 100, 25});
    btRemoveFGDFile = Button(step3, "btRemoveFGDFile", "Удалить", {116, 302, 100, 25});
    btEditFGDFile = Button(step3, "btEditFGDFile", "Редактировать...", {224, 302, 120, 25});

    QWidget* step4 = Page(nbSteps, 4);
    Note(step4,
         "Укажите программы используемые для компиляции. Программы из этого списка будут использоваться "
         "для составления коммандного файла средствами редактора, поэтому если вы будете компилировать "
         "карты используя свой собственный скрипт вы можете пропустить этот шаг",
         8, 96);
    sgBuildPrograms = new QTableWidget(PROGRAM_ROWS, 3, step4);
    sgBuildPrograms->setObjectName("sgBuildPrograms");
    sgBuildPrograms->setGeometry(8, 108, PAGE_WIDTH - 16, 160);
    sgBuildPrograms->setColumnWidth(0, 64);
    sgBuildPrograms->setColumnWidth(1, 105);
    sgBuildPrograms->setColumnWidth(2, 238);
    // The path takes what the titles before it leave.
    sgBuildPrograms->horizontalHeader()->setStretchLastSection(true);
    sgBuildPrograms->verticalHeader()->hide();
    sgBuildPrograms->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sgBuildPrograms->setCurrentCell(0, 0);
    btAddCompiler = Button(step4, "btAddCompiler", "Добавить...", {8, 276, 100, 25});
    btDeleteConfig = Button(step4, "btDeleteConfig", "Удалить", {116, 276, 100, 25});
    btBrowse = Button(step4, "btBrowse", "Обзор....", {224, 276, 100, 25});

    QWidget* step5 = Page(nbSteps, 5);
    Note(step5, "Укажите параметры для этой игры", 8, 20);
    edWorldSize = Edit(step5, "edWorldSize", "Размер мира:", 30, 120);
    // Only digits may be typed into the world size; the scale fields take any text.
    edWorldSize->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edWorldSize));
    edDefaultTextureScale = Edit(step5, "edDefaultTextureScale", "Масштаб текстур по умолчанию:", 74, 120);
    edLightmapScale = Edit(step5, "edLightmapScale", "Масштаб лайтмап по умолчанию:", 118, 120);
    auto* brushCaption = new QLabel(QString::fromUtf8("Брашевая энтити по умолчанию:"), step5);
    brushCaption->setGeometry(8, 162, PAGE_WIDTH - 16, 16);
    cbDefBrushEntity = Choice(step5, "cbDefBrushEntity", 180, 240);
    auto* pointCaption = new QLabel(QString::fromUtf8("Точечная энтити по умолчанию:"), step5);
    pointCaption->setGeometry(8, 206, PAGE_WIDTH - 16, 16);
    cbDefaultPointEntity = Choice(step5, "cbDefaultPointEntity", 224, 240);

    connect(btPrev, &QPushButton::clicked, this, [this] { btPrevClick(); });
    connect(btNext, &QPushButton::clicked, this, [this] { btNextClick(); });
    connect(btDone, &QPushButton::clicked, this, [this] { btDoneClick(); });
    connect(btSetupTexturePlugin, &QPushButton::clicked, this, [this] { btSetupTexturePluginClick(); });
    connect(btSetupExporterPlugin, &QPushButton::clicked, this, [this] { btSetupExporterPluginClick(); });
    connect(btSetupRendererPlugin, &QPushButton::clicked, this, [this] { btSetupRendererPluginClick(); });
    connect(btSetupGameSimPlugin, &QPushButton::clicked, this, [this] { btSetupGameSimPluginClick(); });
    connect(btBrowseForGamePath, &QPushButton::clicked, this, [this] { btBrowseForGamePathClick(); });
    connect(btAddFGDFile, &QPushButton::clicked, this, [this] { btAddFGDFileClick(); });
    connect(btRemoveFGDFile, &QPushButton::clicked, this, [this] { btRemoveFGDFileClick(); });
    connect(btEditFGDFile, &QPushButton::clicked, this, [this] { btEditFGDFileClick(); });
    connect(btAddCompiler, &QPushButton::clicked, this, [this] { btAddCompilerClick(); });
    connect(btDeleteConfig, &QPushButton::clicked, this, [this] { btDeleteConfigClick(); });
    connect(btBrowse, &QPushButton::clicked, this, [this] { btBrowseClick(); });

    // Start on page 1, where Back has nothing to go to.
    step = 1;
    btPrev->setEnabled(false);
    qteGameConfigWizard = this;
}

TQteGameConfigWizard::~TQteGameConfigWizard()
{
    ReleaseClasses();
    // Releases whatever the last showing left, in case the form goes away without passing through
    // done.
    QTE_WizardClearConfig(&m_Config);
    if (qteGameConfigWizard == this)
        qteGameConfigWizard = nullptr;
}

void TQteGameConfigWizard::showEvent(QShowEvent* event)
{
    QTE_CentredDialog::showEvent(event);
    // FormShow runs after the base show, and every showing starts again from page 1 with fresh
    // fields.
    FormShow();
}

void TQteGameConfigWizard::done(int result)
{
    // FormClose runs before the base done, so every way of ending the dialog releases the class
    // loader and clears m_Config. btDoneClick must therefore hand the configuration over before it
    // calls accept.
    FormClose();
    QTE_CentredDialog::done(result);
}

void TQteGameConfigWizard::FormShow()
{
    QTE_WizardClearConfig(&m_Config);
    step = 1;
    ShowStep();
    FillPluginLists();
    lbFGDFiles->clear();
    edGamePath->clear();
    edConfigName->clear();
    edCfgFileName->clear();
    // Working defaults are world size 8192 and both scales 1.0; btDoneClick saves them even when
    // page 5 was never opened.
    edWorldSize->setText("8192");
    edDefaultTextureScale->setText("1.0");
    edLightmapScale->setText("1.0");
    // Forces a class read on the first arrival at page 5.
    m_bReadClasses = true;
    btNext->setEnabled(true);
    btPrev->setEnabled(false);
    btDone->setEnabled(false);
    sgBuildPrograms->setHorizontalHeaderLabels(
        {QString::fromUtf8("Псевдноним"), QString::fromUtf8("Описание"), QString::fromUtf8("Путь")});
    QTE_FitColumnsToTitles(sgBuildPrograms);
    // Rows added in an earlier showing stay, because the count is only raised to PROGRAM_ROWS and
    // never lowered.
    if (sgBuildPrograms->rowCount() < PROGRAM_ROWS)
        sgBuildPrograms->setRowCount(PROGRAM_ROWS);
    // Only the first PROGRAM_ROWS names are used, written into the alias and description columns;
    // the path column keeps what it had.
    const auto programs = QTE_WizardProgramNames(m_pfnClock(nullptr));
    for (int row = 0; row < PROGRAM_ROWS; ++row)
    {
        QTE_SetGridCell(sgBuildPrograms, row, 0, QString::fromUtf8(programs[row].alias));
        QTE_SetGridCell(sgBuildPrograms, row, 1, QString::fromUtf8(programs[row].description));
    }
}

void TQteGameConfigWizard::FormClose()
{
    ReleaseClasses();
    QTE_WizardClearConfig(&m_Config);
}

void TQteGameConfigWizard::FillPluginLists()
{
    FillPluginList(cbTexturesPlugin, g_TexturePlugins, EditorOptions.m_szDefaultTexturesPlugin);
    TPluginList exporters;
    QTE_ListMapExporters(exporters);
    FillPluginList(cbExporterPlugin, exporters, EditorOptions.m_szDefaultExportPlugin);
    FillPluginList(cbRendererPlugin, g_RenderPlugins, EditorOptions.m_szDefaultRenderPlugin);
    FillPluginList(cbGameSims, g_GameSimPlugins, EditorOptions.m_szDefaultGameSim);
}

void TQteGameConfigWizard::Save_Data2Cfg()
{
    // Writes the page currently shown, before the step changes.
    SaveStep(step);
}

void TQteGameConfigWizard::SaveStep(int page)
{
    switch (page)
    {
    case 1:
        QTE_WizardSaveName(&m_Config, edConfigName->text().toStdString(),
                           edCfgFileName->text().toStdString());
        break;
    case 2:
        // Each box's chosen plugin identity is passed in texture, exporter, renderer, game sim
        // order.
        QTE_WizardSavePlugins(
            &m_Config, QTE_ChosenPluginIdentity(cbTexturesPlugin), QTE_ChosenPluginIdentity(cbExporterPlugin),
            QTE_ChosenPluginIdentity(cbRendererPlugin), QTE_ChosenPluginIdentity(cbGameSims));
        break;
    case 3:
    {
        std::vector<std::string> files;
        // The FGD list is saved in its displayed order.
        for (int i = 0; i < lbFGDFiles->count(); ++i)
            files.push_back(lbFGDFiles->item(i)->text().toStdString());
        QTE_WizardSavePaths(&m_Config, edGamePath->text().toStdString(), edModName->text().toStdString(),
                            files);
        break;
    }
    case 4:
    {
        std::vector<QTE_WizardProgramRow> rows;
        // Every grid row is passed on, added rows included.
        for (int row = 0; row < sgBuildPrograms->rowCount(); ++row)
            rows.push_back({QTE_GridCellText(sgBuildPrograms, row, 0),
                            QTE_GridCellText(sgBuildPrograms, row, 1),
                            QTE_GridCellText(sgBuildPrograms, row, 2)});
        QTE_WizardSavePrograms(&m_Config, rows);
        break;
    }
    case 5:
    {
        // Locals keep the pointers passed below valid through the call; a box without a choice
        // passes null in place of a name.
        const std::string brush = cbDefBrushEntity->currentText().toStdString();
        const std::string point = cbDefaultPointEntity->currentText().toStdString();
        QTE_WizardSaveParameters(&m_Config, {edWorldSize->text().toStdString(),
                                             edDefaultTextureScale->text().toStdString(),
                                             edLightmapScale->text().toStdString(),
                                             cbDefBrushEntity->currentIndex() < 0 ? nullptr : &brush,
                                             cbDefaultPointEntity->currentIndex() < 0 ? nullptr : &point});
        break;
    }
    }
}

bool TQteGameConfigWizard::odGamePath(std::string& path)
{
    return QTE_GetPromptService().OpenFile(QTE_PROGRAM_FILTER, path);
}

bool TQteGameConfigWizard::odFGDPath(std::string& path)
{
    return QTE_GetPromptService().OpenFile(QTE_FGD_FILTER, path);
}

bool TQteGameConfigWizard::odCompilerPath(std::string& path)
{
    return QTE_GetPromptService().OpenFile(QTE_PROGRAM_FILTER, path);
}

void TQteGameConfigWizard::ShowStep()
{
    // The page is found by its "StepN" name, so step must be 1 to 5 here.
    nbSteps->setCurrentWidget(nbSteps->findChild<QWidget*>(QString("Step%1").arg(step)));
    lbStepCaption->setText(QString::fromUtf8(STEP_CAPTIONS[step - 1]));
}

void TQteGameConfigWizard::btNextClick()
{
    // The page being left is saved first; then the step moves and is clamped to 5, where Next is
    // turned off.
    Save_Data2Cfg();
    ++step;
    btNext->setEnabled(true);
    btPrev->setEnabled(true);
    // Done is enabled on every page after the first.
    btDone->setEnabled(true);
    if (step >= 5)
    {
        step = 5;
        btNext->setEnabled(false);
    }
    ShowStep();
    // Every arrival at page 5 while m_bReadClasses is set reads the classes again, which also
    // clears any class choices made earlier.
    if (step == 5 && m_bReadClasses)
        ReadEntityClasses();
}

void TQteGameConfigWizard::btPrevClick()
{
    // Saving before moving back keeps the edits made on the page being left.
    Save_Data2Cfg();
    --step;
    btNext->setEnabled(true);
    btPrev->setEnabled(true);
    btDone->setEnabled(true);
    if (step <= 1)
    {
        step = 1;
        btPrev->setEnabled(false);
        // At page 1 neither Back nor Done is available.
        btDone->setEnabled(false);
    }
    ShowStep();
}

void TQteGameConfigWizard::btDoneClick()
{
    // The pages not reached hold what the showing wrote: finished early, the configuration takes those
    // working defaults (world size, scales, programs) as a finish at the last page would.
    for (int page = 1; page <= static_cast<int>(std::size(STEP_CAPTIONS)); ++page)
        SaveStep(page);
    // An empty file name, page 1 left blank, gets the next free configuration name.
    if (!m_Config.m_szOriginalFileName[0])
        QTE_BoundedCopy(m_Config.m_szOriginalFileName, sizeof(m_Config.m_szOriginalFileName),
                        TQteAddGameConfig::NextFreeConfigName());
    // The write path is derived from the file name, so it is set only after the name is fixed.
    QTE_BoundedCopy(m_Config.m_szConfigPath, sizeof(m_Config.m_szConfigPath),
                    QTE_GameConfigWritePath(m_Config.m_szOriginalFileName).c_str());
    QTE_UpdateConfig(&m_Config);
    QTE_AskRestart();
    // accept leads to done, whose FormClose clears m_Config; by then the configuration has already
    // been handed to QTE_UpdateConfig.
    accept();
}

void TQteGameConfigWizard::ReleaseClasses()
{
    if (m_pClasses)
        QTE_ReleaseGameClassesLoader(m_pClasses);
    // Null after the call, so a second call does nothing.
    m_pClasses = nullptr;
}

void TQteGameConfigWizard::ReadEntityClasses()
{
    ReleaseClasses();
    // The loader reads the FGD files saved in m_Config, which page 3 wrote when the user left it.
    m_pClasses = new QTE_FGDLoader(&m_Config);
    for (QComboBox* box : {cbDefBrushEntity, cbDefaultPointEntity})
    {
        box->clear();
        box->setPlaceholderText(QString::fromUtf8(QTE_CHOOSE_TEXT));
    }
    for (const QTE_ObjectClassDescriptor* descriptor : m_pClasses->m_Classes)
    {
        if (strcasecmp(descriptor->m_szName, "worldspawn") == 0)
            continue;
        // Solid classes go to the brush box and point classes to the point box; worldspawn and
        // other kinds are left out.
        if (descriptor->m_iKind == CK_SOLID)
            cbDefBrushEntity->addItem(QTE_DisplayText(descriptor->m_szName));
        else if (descriptor->m_iKind == CK_POINT)
            cbDefaultPointEntity->addItem(QTE_DisplayText(descriptor->m_szName));
    }
    // No class is chosen after a read, so the placeholder shows until the user picks one.
    cbDefBrushEntity->setCurrentIndex(-1);
    cbDefaultPointEntity->setCurrentIndex(-1);
}

void TQteGameConfigWizard::btSetupTexturePluginClick()
{
    ConfigurePlugins(cbTexturesPlugin, g_TexturePlugins);
}

void TQteGameConfigWizard::btSetupExporterPluginClick()
{
    ConfigurePlugins(cbExporterPlugin, g_ExportPlugins);
}

void TQteGameConfigWizard::btSetupRendererPluginClick()
{
    ConfigurePlugins(cbRendererPlugin, g_RenderPlugins);
}

void TQteGameConfigWizard::btSetupGameSimPluginClick()
{
    ConfigurePlugins(cbGameSims, g_GameSimPlugins);
}

void TQteGameConfigWizard::btBrowseForGamePathClick()
{
    std::string path;
    if (!odGamePath(path))
        return;
    // The game's program itself is what the compile window's "$game_exe" runs.
    QTE_StoreConfigText(m_Config.m_szGameExePath, sizeof(m_Config.m_szGameExePath), path);
    // The field shows the folder with its trailing slash, so "/games/x/run" gives "/games/x/". A
    // path without '/' gives an empty field, because npos + 1 is 0.
    edGamePath->setText(QString::fromStdString(path.substr(0, path.find_last_of('/') + 1)));
}

void TQteGameConfigWizard::btAddFGDFileClick()
{
    std::string path;
    if (odFGDPath(path))
        QTE_AddFgdToList(*lbFGDFiles, path);
    // Set even when the prompt was cancelled, so the next arrival at page 5 reads the classes
    // again.
    m_bReadClasses = true;
}

void TQteGameConfigWizard::btRemoveFGDFileClick()
{
    const QList<QListWidgetItem*> selected = lbFGDFiles->selectedItems();
    if (selected.isEmpty())
        return;
    // Deleting the item also removes it from the list widget.
    delete selected.front();
    m_bReadClasses = true;
}

void TQteGameConfigWizard::btEditFGDFileClick()
{
    const QList<QListWidgetItem*> selected = lbFGDFiles->selectedItems();
    if (selected.isEmpty())
        return;
    QTE_OpenInTextEditor(selected.front()->text().toStdString());
    // The file may change in the text editor, so the classes are read again at page 5.
    m_bReadClasses = true;
}

void TQteGameConfigWizard::btAddCompilerClick()
{
    const int row = sgBuildPrograms->rowCount();
    sgBuildPrograms->insertRow(row);
    // The new row goes last and is filled from QTE_NewProgramRow in all three columns.
    const QTE_WizardProgramRow added = QTE_NewProgramRow();
    QTE_SetGridCell(sgBuildPrograms, row, 0, QString::fromStdString(added.alias));
    QTE_SetGridCell(sgBuildPrograms, row, 1, QString::fromStdString(added.description));
    QTE_SetGridCell(sgBuildPrograms, row, 2, QString::fromStdString(added.path));
}

void TQteGameConfigWizard::btDeleteConfigClick()
{
    // The first program row stays: the grid always keeps one.
    const int row = QTE_TopSelectedRow(sgBuildPrograms);
    // Row -1 (nothing selected) and row 0 are left alone.
    if (row >= 1)
        sgBuildPrograms->removeRow(row);
}

void TQteGameConfigWizard::btBrowseClick()
{
    const int row = QTE_TopSelectedRow(sgBuildPrograms);
    std::string path;
    // Nothing happens without a selected row or when the file prompt is cancelled; otherwise the
    // path column of the top selected row is set.
    if (row < 0 || !odCompilerPath(path))
        return;
    QTE_SetGridCell(sgBuildPrograms, row, 2, QString::fromStdString(path));
}
