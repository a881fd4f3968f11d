#include "ui/QteMapCompileWindow.h"

#include "core/ActiveDocument.h"
#include "core/AppFileWriter.h"
#include "core/AppFiles.h"
#include "core/ConsoleOutput.h"
#include "core/EditorOptions.h"
#include "core/FileSystem.h"
#include "core/PlainFileName.h"
#include "core/PromptService.h"
#include "core/common/BoundedCopy.h"
#include "core/common/PathFunctions.h"
#include "document/Document.h"
#include "document/Game.h"
#include "document/GameConfig.h"
#include "persistence/Serializer.h"
#include "persistence/SerializerRegistry.h"
#include "persistence/TqmSerializer.h"
#include "ui/CompileExportRecord.h"
#include "ui/DisplayText.h"
#include "ui/ElidedLabel.h"
#include "ui/FailedStepPipe.h"
#include "ui/OutputTextDecoder.h"
#include "ui/QteInputTextWindow.h"
#include "ui/QteMainWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTime>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

TQteMapCompileWindow* qteMapCompileWindow = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 668;
constexpr int CLIENT_HEIGHT = 590;
constexpr int COMMAND_ROW_HEIGHT = 24;
// The most bytes taken from the script's output at a time.
constexpr qint64 OUTPUT_PIECE = 4095;
constexpr int OUTPUT_WAIT_MS = 10;
constexpr int PRESET_NAME_SIZE = 256;

constexpr const char* DEFAULT_PRESET = "map_scripts/По умолчанию.txt";
constexpr const char* PRESET_FOLDER = "map_scripts";
constexpr const char* BATCH_FILE = "map_compile.bat";
constexpr const char* EXPORT_PATH = "$map_path$map_name$map_ext";
constexpr const char* NEW_COMMAND = "echo Введите текст команды > /dev/null";

// A menu item of the macro menus: its caption and the text it inserts.
struct MacroItem
{
    const char* caption;
    const char* text;
};

// The shell's own words stand where the command interpreter of Windows had "copy" and "delete".
const MacroItem COMMAND_MACROS[] = {
    {"Сменить директорию", "cd"},
    {"Скопировать файл", "cp"},
    {"Удалить файл", "rm"},
    {"-", ""},
    {"Сохранить карту", "$save"},
    {"Экспортировать карту в формат компиляторов(map)", "$export"},
    {"-", ""},
};

const MacroItem FILE_MACROS[] = {
    {"Имя карты", "$map_name"},     {"Расширение карты(map)", "$map_ext"},
    {"Путь до карты", "$map_path"}, {"путь до движка", "$game_path"},
    {"Имя игры", "$game_name"},
};

void AddMacro(MiniVector<cmdvar_desc_s>& macros, const char* name, const char* value)
{
    cmdvar_desc_s& macro = macros.push_back_zeroed();
    QTE_BoundedCopy(macro.m_szName, sizeof(macro.m_szName), name);
    QTE_BoundedCopy(macro.m_szValue, sizeof(macro.m_szValue), value);
}

// The extension of files the exporter writes, dot included: "*.map" gives ".map".
std::string ExporterExtension(QTE_Serializer* exporter)
{
    const char* mask = exporter->GetFileMask();
    const std::string text = mask ? mask : "";
    return "." + (text.size() > 2 ? text.substr(2) : std::string());
}

// A preset's lines: split at line feeds, carriage returns dropped; a final line end ends the last line.
std::vector<QString> PresetLines(const QByteArray& text)
{
    QByteArray clean = text;
    clean.replace('\r', "");
    QList<QByteArray> pieces = clean.split('\n');
    if (!pieces.isEmpty() && pieces.back().isEmpty())
        pieces.pop_back();
    std::vector<QString> lines;
    for (const QByteArray& piece : pieces)
        lines.push_back(QTE_DisplayText(piece.constData()));
    return lines;
}

// Whether the two paths name one file: the same path once made absolute, or one file reached through a
// link.
bool SameFile(const std::string& first, const std::string& second)
{
    std::error_code error;
    if (std::filesystem::equivalent(first, second, error))
        return true;
    const std::filesystem::path a = std::filesystem::absolute(first, error).lexically_normal();
    const std::filesystem::path b = std::filesystem::absolute(second, error).lexically_normal();
    return a == b;
}

// Whether the line names a program to run: its first word, expanded and without quotes, is not empty.
// A line without words runs nothing and is kept as it is.
bool NamesProgram(const QString& line, const MiniVector<cmdvar_desc_s>& macros)
{
    const QByteArray word = line.trimmed().section(' ', 0, 0).section('\t', 0, 0).toUtf8();
    if (word.isEmpty())
        return true;
    MiniVector<char> program;
    ExpandCommandVariables(word.constData(), macros, program);
    for (uint32_t i = 0; i < program.count; ++i)
    {
        if (program.data[i] != '"' && program.data[i] != '\'')
            return true;
    }
    return false;
}

// The text as one word of /bin/sh.
QByteArray ShellWord(const QByteArray& text)
{
    MiniVector<char> out;
    AppendShellWord(out, text.constData(), static_cast<size_t>(text.size()));
    return QByteArray(out.data, static_cast<qsizetype>(out.count));
}

std::string Expanded(const char* text, const MiniVector<cmdvar_desc_s>& macros)
{
    MiniVector<char> out;
    ExpandCommandVariables(text, macros, out);
    return std::string(out.data, out.count);
}

// The files of the map a command line reads: each place where the map's path and name stand with an
// extension after them ("…/room.bsp"), unless it follows ">", where the step writes the file.
std::vector<std::string> MapFilesRead(const std::string& line, const std::string& mapBase)
{
    std::vector<std::string> files;
    const std::string start = mapBase + ".";
    for (size_t at = line.find(start); !mapBase.empty() && at != std::string::npos;
         at = line.find(start, at + 1))
    {
        const size_t end = line.find_first_of(" \t\"'<>|&;()`", at + start.size());
        const std::string file = line.substr(at, end == std::string::npos ? end : end - at);
        const size_t before = at == 0 ? std::string::npos : line.find_last_not_of(" \t\"'", at - 1);
        const bool written = before != std::string::npos && line[before] == '>';
        if (file.size() > start.size() && !written &&
            std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(file);
    }
    return files;
}

void ShowMustSaveBox()
{
    QTE_GetPromptService().ShowMessage("Вы должны сохранить карту перед компиляцией!",
                                       "Ошибка:", QTE_PromptService::ICON_ERROR);
}

// The configuration names no exporter for the compilers ("<Нет>", or the editor's own format), or one
// whose plug-in is not loaded: no file name the map is saved under can help.
void ShowNoExporterBox(const QTE_Document* document)
{
    const qte_game_cfg_s* config = document->m_pGameConfig;
    const uint32_t chosen = config ? config->m_uidMapExporter : 0;
    const std::string game = config ? config->m_szGameName : "";
    const std::string text = chosen != 0 && !QTE_FindSerializerByUID(chosen)
                                 ? "Экспортер карт конфигурации «" + game +
                                       "» не найден (его плагин не загружен), компиляция невозможна."
                                 : "Для конфигурации «" + game +
                                       "» не выбран экспортер карт (Настройки > Игровые конфигурации > "
                                       "Экспортер карт:), компиляция невозможна.";
    QTE_GetPromptService().ShowMessage(text.c_str(), "Ошибка:", QTE_PromptService::ICON_ERROR);
}

// The map's configuration was deleted in the settings (or it never had one): its settings entry is gone,
// so the box names what the map can be opened with instead. Said on the console as well.
bool RefuseGoneConfig(const QTE_Document* document)
{
    const qte_game_cfg_s* config = document->m_pGameConfig;
    if (config && !QTE_GameConfigForgotten(config))
        return false;
    std::string text = config ? "Игровая конфигурация «" + std::string(config->m_szGameName) +
                                    "» этой карты удалена, компиляция невозможна.\n"
                              : "У карты нет игровой конфигурации, компиляция невозможна.\n";
    std::string offered;
    for (const QTE_Game* game : g_Games)
        offered += std::string(offered.empty() ? "" : ", ") + "«" + game->m_pConfig->m_szGameName + "»";
    text += offered.empty()
                ? "Игровых конфигураций не осталось: создайте новую (Настройки > Игровые "
                  "конфигурации > Мастер...), перезапустите редактор и откройте карту снова."
                : "Сохраните карту и откройте её снова, выбрав одну из конфигураций: " + offered + ".";
    QTE_Printf("%s", text.c_str());
    QTE_GetPromptService().ShowMessage(text.c_str(), "Ошибка:", QTE_PromptService::ICON_ERROR);
    return true;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, const QRect& geometry)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

QLabel* Label(QWidget* parent, const char* caption, const QRect& geometry)
{
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setGeometry(geometry);
    return label;
}

QLineEdit* Edit(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(geometry);
    return edit;
}

QMenu* MacroMenu(QWidget* parent, const char* name)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(name);
    return menu;
}
} // namespace

TQteMapCompileWindow::TQteMapCompileWindow(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteMapCompileWindow");
    setWindowTitle("Компиляция карты");
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);

    // Labels and buttons take the width their texts need in the editor's font.
    Label(this, "Набор команд:", {8, 12, 100, 17});
    cbCompilePresets = new QComboBox(this);
    cbCompilePresets->setObjectName("cbCompilePresets");
    cbCompilePresets->setEditable(true);
    cbCompilePresets->setInsertPolicy(QComboBox::NoInsert);
    cbCompilePresets->setGeometry(112, 8, 386, 24);
    btSavePreset = Button(this, "btSavePreset", "Сохранить", {504, 8, 75, 24});
    btDeletePreset = Button(this, "btDeletePreset", "Удалить", {585, 8, 75, 24});

    gbCmdProps = new QGroupBox("Свойства команды", this);
    gbCmdProps->setObjectName("gbCmdProps");
    gbCmdProps->setGeometry(8, 40, 652, 112);
    Label(gbCmdProps, "Текст команды:", {8, 20, 200, 17});
    edCmdText = Edit(gbCmdProps, "edCmdText", {8, 38, 636, 24});
    cbRequiredFile = new QCheckBox("Необходимо наличие следующего файла:", gbCmdProps);
    cbRequiredFile->setObjectName("cbRequiredFile");
    cbRequiredFile->setGeometry(8, 66, 300, 17);
    edRequiredFile = Edit(gbCmdProps, "edRequiredFile", {8, 84, 636, 24});

    gbMacros = new QGroupBox("Макросы", this);
    gbMacros->setObjectName("gbMacros");
    gbMacros->setGeometry(8, 158, 652, 52);
    btPrograms = Button(gbMacros, "btPrograms", "Программы", {8, 20, 120, 24});
    btFilesAndPaths = Button(gbMacros, "btFilesAndPaths", "Файлы и пути", {134, 20, 120, 24});
    btCommands = Button(gbMacros, "btCommands", "Команды", {260, 20, 120, 24});
    pmPrograms = MacroMenu(this, "pmPrograms");
    pmFilesAndPaths = MacroMenu(this, "pmFilesAndPaths");
    pmCommands = MacroMenu(this, "pmCommands");
    for (auto [button, menu] :
         {std::pair{btPrograms, pmPrograms}, std::pair{btFilesAndPaths, pmFilesAndPaths},
          std::pair{btCommands, pmCommands}})
    {
        connect(button, &QPushButton::clicked, this,
                [this, button = button, menu = menu] { MacroButtonClick(button, menu); });
    }

    // The compile mode and the user variables have no effect; they stay for the user to see.
    rgCompileMode = new QGroupBox("Режим компиляции:", this);
    rgCompileMode->setObjectName("rgCompileMode");
    rgCompileMode->setGeometry(8, 216, 200, 68);
    rbInEditor = new QRadioButton("В редакторе", rgCompileMode);
    rbInEditor->setGeometry(8, 20, 184, 20);
    rbInEditor->setChecked(true);
    rbBatchFile = new QRadioButton("Генерировать bat-файл", rgCompileMode);
    rbBatchFile->setGeometry(8, 42, 184, 20);
    Label(this, "Пользовательские переменные:", {216, 216, 300, 17});
    lbUserVariables = new QListWidget(this);
    lbUserVariables->setObjectName("lbUserVariables");
    lbUserVariables->setGeometry(216, 234, 319, 50);
    btEditUserVariables = Button(this, "btEditUserVariables", "Редаткировать...", {541, 234, 119, 24});

    tsMode = new QTabBar(this);
    tsMode->setObjectName("tsMode");
    tsMode->addTab("Команды");
    tsMode->addTab("Обработаное");
    tsMode->setGeometry(8, 292, 652, 24);
    connect(tsMode, &QTabBar::currentChanged, this, [this] { tsModeChange(); });

    // The pages leave a line under them for how the last compile ended.
    const QRect pageArea(8, 316, 652, 212);
    pnCommands = new QWidget(this);
    pnCommands->setObjectName("pnCommands");
    pnCommands->setGeometry(pageArea);
    cbCmds = new QListWidget(pnCommands);
    cbCmds->setObjectName("cbCmds");
    cbCmds->setGeometry(0, 0, 618, 234);
    cbCmds->setUniformItemSizes(true);
    btUp = Button(pnCommands, "btUp", "▲", {624, 0, 28, 28});
    btDown = Button(pnCommands, "btDown", "▼", {624, 34, 28, 28});
    pnProcessed = new QWidget(this);
    pnProcessed->setObjectName("pnProcessed");
    pnProcessed->setGeometry(pageArea);
    reProcessed = new QPlainTextEdit(pnProcessed);
    reProcessed->setObjectName("reProcessed");
    reProcessed->setReadOnly(true);
    reProcessed->setGeometry(0, 0, pageArea.width(), pageArea.height());
    pnProcessed->hide();

    lbCompileState = new QTE_ElidedLabel(QString(), this);
    lbCompileState->setObjectName("lbCompileState");
    lbCompileState->setGeometry(8, 532, 652, 20);

    btAddCmd = Button(this, "btAddCmd", "Добавить команду", {8, 558, 130, 25});
    btDeleteCmd = Button(this, "btDeleteCmd", "Удалить команду", {144, 558, 130, 25});
    btGO = Button(this, "btGO", "Поехали!", {504, 558, 75, 25});
    btCancel = Button(this, "btCancel", "Отмена", {585, 558, 75, 25});

    connect(cbCompilePresets, &QComboBox::currentIndexChanged, this,
            [this](int index) { ApplyPreset(index); });
    connect(cbCompilePresets, &QComboBox::editTextChanged, this, [this] { cbCompilePresetsChange(); });
    connect(btSavePreset, &QPushButton::clicked, this, [this] { btSavePresetClick(); });
    connect(btDeletePreset, &QPushButton::clicked, this, [this] { btDeletePresetClick(); });
    connect(cbCmds, &QListWidget::itemClicked, this, [this] { cbCmdsClick(); });
    connect(edCmdText, &QLineEdit::textChanged, this, [this] { edCmdTextChange(); });
    connect(edRequiredFile, &QLineEdit::textChanged, this, [this] { edRequiredFileChange(); });
    edCmdText->installEventFilter(this);
    connect(btUp, &QPushButton::clicked, this, [this] { btUpClick(); });
    connect(btDown, &QPushButton::clicked, this, [this] { btDownClick(); });
    connect(btAddCmd, &QPushButton::clicked, this, [this] { btAddCmdClick(); });
    connect(btDeleteCmd, &QPushButton::clicked, this, [this] { btDeleteCmdClick(); });
    connect(btGO, &QPushButton::clicked, this, [this] { btGOClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });

    qteMapCompileWindow = this;
}

TQteMapCompileWindow::~TQteMapCompileWindow()
{
    if (qteMapCompileWindow == this)
        qteMapCompileWindow = nullptr;
}

void QTE_ShowMapCompileWindow()
{
    if (qteMapCompileWindow)
        qteMapCompileWindow->show();
}

void TQteMapCompileWindow::BuildMacroList(MiniVector<cmdvar_desc_s>& macros) const
{
    macros.clear();
    QTE_Document* document = QTE_GetActiveDocument();
    if (!document || !document->m_pGameConfig)
        return;
    const qte_game_cfg_s* config = document->m_pGameConfig;
    for (int32_t i = 0; i < config->m_iBuildProgramCount; ++i)
        AddMacro(macros, config->m_pBuildPrograms[i].m_szAlias, config->m_pBuildPrograms[i].m_szPath);

    char part[sizeof(document->m_szPath)];
    qe_path_file_base_name(document->m_szPath, part);
    AddMacro(macros, "$map_name", part);
    qe_path_directory(document->m_szPath, part);
    AddMacro(macros, "$map_path", part);
    if (QTE_Serializer* exporter = QTE_FindSerializerByUID(config->m_uidMapExporter))
    {
        AddMacro(macros, "$map_ext", ExporterExtension(exporter).c_str());
    }
    else
    {
        qe_path_extension(document->m_szPath, part);
        AddMacro(macros, "$map_ext", ("." + std::string(part)).c_str());
    }
    AddMacro(macros, "$game_path", config->m_szGamePath);
    AddMacro(macros, "$game_name", config->m_szModName);
    AddMacro(macros, "$game_exe", config->m_szGameExePath);
}

std::string TQteMapCompileWindow::ExportPath() const
{
    MiniVector<cmdvar_desc_s> macros;
    BuildMacroList(macros);
    return Expanded(EXPORT_PATH, macros);
}

QTE_Serializer* TQteMapCompileWindow::CompilingExporter() const
{
    QTE_Document* document = QTE_GetActiveDocument();
    if (!document || !document->m_pGameConfig)
        return nullptr;
    QTE_Serializer* exporter = QTE_FindSerializerByUID(document->m_pGameConfig->m_uidMapExporter);
    return dynamic_cast<QTE_TqmSerializer*>(exporter) ? nullptr : exporter;
}

bool TQteMapCompileWindow::HasNoFileToCompile(const QTE_Document* document) const
{
    return document->m_szPath[0] == '\0' || document->m_bForeignFile ||
           SameFile(ExportPath(), document->m_szPath);
}

QByteArray TQteMapCompileWindow::ExpandScript(CommandQuoting quoting, QStringList* skipped) const
{
    MiniVector<cmdvar_desc_s> macros;
    BuildMacroList(macros);
    const std::string mapBase = Expanded("$map_path$map_name", macros);
    QByteArray script;
    for (int i = 0; i < cbCmds->count(); ++i)
    {
        const QListWidgetItem* line = cbCmds->item(i);
        if (line->checkState() != Qt::Checked)
            continue;
        if (!NamesProgram(line->text(), macros))
        {
            if (skipped)
                skipped->push_back(line->text());
            continue;
        }
        const QByteArray text = line->text().toUtf8();
        if (quoting != CommandQuoting::Shell)
        {
            script += QByteArray::fromStdString(Expanded(text.constData(), macros)) + "\n";
            continue;
        }
        // Each line is expanded on its own and run by eval as one quoted word: whatever it holds (an open
        // quote, a last backslash, a syntax error) stays in its step, and "command" keeps a line the shell
        // cannot read from ending the script. Its programs do not get the editor's descriptor.
        MiniVector<char> command;
        ExpandCommandVariables(text.constData(), macros, command, nullptr, CommandQuoting::Shell);
        const QByteArray row = QByteArray::number(i + 1);
        const QByteArray quotedLine = ShellWord(text);
        const QByteArray toEditor =
            " >&" + QByteArray::number(QTE_FailedStepPipe::FAILED_STEP_DESCRIPTOR) + "\n";
        // A compiler left out or stopped leaves its file unmade, and the step reading it would only print
        // its program's raw error: the step is left out and the compile stops there.
        const std::vector<std::string> inputs = MapFilesRead(Expanded(text.constData(), macros), mapBase);
        if (!inputs.empty())
        {
            QByteArray test;
            QByteArray files;
            for (const std::string& input : inputs)
            {
                test += (test.isEmpty() ? "[ -e " : " && [ -e ") +
                        ShellWord(QByteArray::fromStdString(input)) + " ]";
                files += (files.isEmpty() ? "" : ", ") + QByteArray::fromStdString(input);
            }
            const QByteArray missing = "входного файла " + files + ": " + text;
            script += "if ! { " + test + "; }; then\nprintf '%s\\n' " +
                      ShellWord("Пропущен шаг без " + missing) + "\nprintf '%s - %s\\n' " + row + " " +
                      ShellWord("нет " + missing) + toEditor + "exit 1\nfi\n";
        }
        script += "command eval " +
                  ShellWord(QByteArray(command.data, static_cast<qsizetype>(command.count))) + " " +
                  QByteArray::number(QTE_FailedStepPipe::FAILED_STEP_DESCRIPTOR) + ">&-\n";
        // Each step that ran says how its program ended. A failed step stops the script: the steps after
        // it would work on what it left unmade or half made (the copy of a .bsp without light). Its row,
        // status and line go to the editor on a descriptor of their own.
        script += "qte_status=$?\nprintf 'Шаг завершён с кодом %s: %s\\n' \"$qte_status\" " + quotedLine +
                  "\nif [ \"$qte_status\" -ne 0 ]; then\nprintf '%s %s %s\\n' " + row + " \"$qte_status\" " +
                  quotedLine + toEditor + "exit \"$qte_status\"\nfi\n";
    }
    // Only a script that got here ran every step: one a step's own "exit" ended did not.
    if (quoting == CommandQuoting::Shell && !script.isEmpty())
        script += QTE_ScriptEndCommand();
    return script;
}

void TQteMapCompileWindow::AddPreset(const QString& path)
{
    int32_t size = 0;
    char* text = QTE_FS_LoadFile(path.toUtf8().constData(), &size);
    if (!text)
        return;
    m_Presets.push_back({QFileInfo(path).completeBaseName(), QByteArray(text, size)});
    QTE_FS_FreeFile(text);
}

void TQteMapCompileWindow::LoadPresets()
{
    m_Presets.clear();
    AddPreset(QString::fromUtf8(DEFAULT_PRESET));
    const QDir folder(QString::fromStdString(QTE_AppFilePath(PRESET_FOLDER)));
    // Hidden files (names beginning with '.') are not listed.
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name))
        AddPreset(QString::fromUtf8(PRESET_FOLDER) + "/" + name);

    QSignalBlocker blocker(cbCompilePresets);
    cbCompilePresets->clear();
    for (const Preset& preset : m_Presets)
        cbCompilePresets->addItem(preset.name);
    cbCompilePresets->setCurrentIndex(m_Presets.empty() ? -1 : 0);
    ApplyPreset(cbCompilePresets->currentIndex());
}

void TQteMapCompileWindow::ApplyPreset(int index)
{
    btDeletePreset->setEnabled(index > 0);
    if (index < 0 || index >= static_cast<int>(m_Presets.size()))
        return;
    cbCmds->clear();
    for (const QString& line : PresetLines(m_Presets[index].text))
    {
        auto* item = new QListWidgetItem(line, cbCmds);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        item->setSizeHint(QSize(0, COMMAND_ROW_HEIGHT));
    }
}

void TQteMapCompileWindow::cbCompilePresetsChange()
{
    const QString typed = cbCompilePresets->currentText();
    const int current = cbCompilePresets->currentIndex();
    if (current >= 0 && cbCompilePresets->itemText(current) == typed)
        return;
    // A typed name chooses the entry of that name; one that names none changes nothing.
    const int match = cbCompilePresets->findText(typed, Qt::MatchExactly);
    if (match >= 0)
        cbCompilePresets->setCurrentIndex(match);
}

void TQteMapCompileWindow::btSavePresetClick()
{
    const int current = cbCompilePresets->currentIndex();
    const QByteArray initial = current > 0 ? cbCompilePresets->itemText(current).toUtf8() : QByteArray();
    char name[PRESET_NAME_SIZE];
    QTE_InputTextDialog(name, sizeof(name), "Введите название набора",
                        current > 0 ? initial.constData() : nullptr);
    if (name[0] == '\0')
        return;
    // The name becomes a file name under map_scripts/: it may not reach another folder.
    if (!QTE_IsPlainFileName(name))
    {
        QTE_Printf("SavePreset(): недопустимое имя набора %s", name);
        return;
    }
    const std::string path = std::string(PRESET_FOLDER) + "/" + name + ".txt";
    auto writer = std::make_unique<QTE_AppFileWriter>(path.c_str());
    if (!writer->file())
    {
        QTE_EnsureAppDirectory(PRESET_FOLDER);
        writer = std::make_unique<QTE_AppFileWriter>(path.c_str());
    }
    if (!writer->file())
    {
        QTE_Printf("SavePreset(): не могу открыть файл, возможно у вас нет прав для записи");
        return;
    }
    for (int i = 0; i < cbCmds->count(); ++i)
    {
        const QByteArray line = cbCmds->item(i)->text().toUtf8() + "\r\n";
        fwrite(line.constData(), 1, static_cast<size_t>(line.size()), writer->file());
    }
    if (!writer->Commit())
    {
        QTE_Printf("SavePreset(): не удалось записать файл %s", path.c_str());
        return;
    }
    LoadPresets();
    cbCompilePresets->setCurrentIndex(cbCompilePresets->count() - 1);
    ApplyPreset(cbCompilePresets->currentIndex());
}

void TQteMapCompileWindow::btDeletePresetClick()
{
    const int current = cbCompilePresets->currentIndex();
    if (!QTE_GetPromptService().AskQuestion("Вы уверены?", "Удаление набора комманд") || current <= 0)
        return;
    const std::string path =
        std::string(PRESET_FOLDER) + "/" + cbCompilePresets->itemText(current).toStdString() + ".txt";
    remove(QTE_AppFilePath(path.c_str()).c_str());
}

void TQteMapCompileWindow::cbCmdsClick()
{
    if (QListWidgetItem* line = cbCmds->currentItem())
        edCmdText->setText(line->text());
}

void TQteMapCompileWindow::edCmdTextChange()
{
    QListWidgetItem* line = cbCmds->currentItem();
    if (line && line->isSelected())
        line->setText(edCmdText->text());
}

void TQteMapCompileWindow::edCmdTextClick()
{
    m_pMacroTarget = edCmdText;
}

void TQteMapCompileWindow::edRequiredFileChange()
{
    m_pMacroTarget = edRequiredFile;
}

void TQteMapCompileWindow::btUpClick()
{
    const int row = cbCmds->currentRow();
    if (row <= 0 || !cbCmds->currentItem()->isSelected())
        return;
    cbCmds->insertItem(row - 1, cbCmds->takeItem(row));
    cbCmds->setCurrentRow(row - 1);
}

void TQteMapCompileWindow::btDownClick()
{
    const int row = cbCmds->currentRow();
    if (row < 0 || row >= cbCmds->count() - 1 || !cbCmds->currentItem()->isSelected())
        return;
    cbCmds->insertItem(row + 1, cbCmds->takeItem(row));
    cbCmds->setCurrentRow(row + 1);
}

void TQteMapCompileWindow::btAddCmdClick()
{
    auto* item = new QListWidgetItem(QString::fromUtf8(NEW_COMMAND), cbCmds);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setSizeHint(QSize(0, COMMAND_ROW_HEIGHT));
}

void TQteMapCompileWindow::btDeleteCmdClick()
{
    QListWidgetItem* line = cbCmds->currentItem();
    if (line && line->isSelected())
        delete line;
}

void TQteMapCompileWindow::FillMacroMenus()
{
    for (QMenu* menu : {pmPrograms, pmFilesAndPaths, pmCommands})
        menu->clear();
    const auto add = [this](QMenu* menu, const QString& caption, const QString& text)
    {
        if (caption == "-")
        {
            menu->addSeparator();
            return;
        }
        menu->addAction(caption, this, [this, text] { InsertMacro(text); });
    };
    QTE_Document* document = QTE_GetActiveDocument();
    if (const qte_game_cfg_s* config = document ? document->m_pGameConfig : nullptr)
    {
        for (int32_t i = 0; i < config->m_iBuildProgramCount; ++i)
        {
            const qte_build_program_s& program = config->m_pBuildPrograms[i];
            add(pmPrograms, QTE_DisplayText(program.m_szDescription), QTE_DisplayText(program.m_szAlias));
        }
    }
    add(pmPrograms, "-", "");
    add(pmPrograms, "Игра", "$game_exe");
    for (const MacroItem& item : COMMAND_MACROS)
        add(pmCommands, QString::fromUtf8(item.caption), QString::fromUtf8(item.text));
    for (const MacroItem& item : FILE_MACROS)
        add(pmFilesAndPaths, QString::fromUtf8(item.caption), QString::fromUtf8(item.text));
}

void TQteMapCompileWindow::InsertMacro(const QString& text)
{
    if (m_pMacroTarget)
        m_pMacroTarget->setText(m_pMacroTarget->text() + " " + text);
}

void TQteMapCompileWindow::MacroButtonClick(QPushButton* button, QMenu* menu)
{
    const int top = gbMacros->contentsRect().top() + 2 * button->height();
    menu->popup(gbMacros->mapToGlobal(QPoint(0, top)));
}

void TQteMapCompileWindow::tsModeChange()
{
    const bool processed = tsMode->currentIndex() == 1;
    if (processed)
        reProcessed->setPlainText(QTE_DisplayText(ExpandScript(CommandQuoting::None).constData()));
    pnCommands->setVisible(!processed);
    pnProcessed->setVisible(processed);
}

void TQteMapCompileWindow::showEvent(QShowEvent* event)
{
    QTE_CentredDialog::showEvent(event);
    FormShow();
}

bool TQteMapCompileWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edCmdText && event->type() == QEvent::MouseButtonPress)
        edCmdTextClick();
    return QTE_CentredDialog::eventFilter(watched, event);
}

void TQteMapCompileWindow::RequestClose()
{
    m_bCloseRequested = true;
    // Closing from inside the showing would leave the framework's show half done; the next turn of the
    // event loop closes.
    QMetaObject::invokeMethod(
        this, [this] { ApplicationEventsIdle(); }, Qt::QueuedConnection);
}

void TQteMapCompileWindow::ApplicationEventsIdle()
{
    if (!m_bCloseRequested)
        return;
    m_bCloseRequested = false;
    close();
}

void TQteMapCompileWindow::FormShow()
{
    QTE_Document* document = QTE_GetActiveDocument();
    if (!document)
        return;
    m_bCloseRequested = false;
    LoadPresets();
    if (document->m_iBrushCount == 0 && EditorOptions.m_bRemindAboutEmptyMap)
    {
        QTE_GetPromptService().ShowMessage("Вы забыли сделать карту!",
                                           "Ошибка:", QTE_PromptService::ICON_ERROR);
        RequestClose();
        return;
    }
    if (RefuseGoneConfig(document))
    {
        RequestClose();
        return;
    }
    // Without an exporter for the compilers no file name can let the compile run: Save As is not offered.
    if (!CompilingExporter())
    {
        QTE_Printf("CompileMap(): Не найден сериалайзер, компилирирование невозможно");
        ShowNoExporterBox(document);
        RequestClose();
        return;
    }
    // The export must never write over the map's own file, nor beside an imported one: such a map counts
    // as one without a file.
    if (HasNoFileToCompile(document) && qteMainWindow)
        qteMainWindow->miSaveAsClick();
    if (HasNoFileToCompile(document))
    {
        ShowMustSaveBox();
        RequestClose();
        return;
    }
    tsMode->setCurrentIndex(0);
    tsModeChange();
    for (int i = 0; i < cbCmds->count(); ++i)
        cbCmds->item(i)->setCheckState(Qt::Checked);
    FillMacroMenus();
}

void TQteMapCompileWindow::btGOClick()
{
    QTE_Document* document = QTE_GetActiveDocument();
    if (!document || !document->m_pGameConfig)
        return;
    QTE_Serializer* exporter = QTE_FindSerializerByUID(document->m_pGameConfig->m_uidMapExporter);
    if (!exporter)
    {
        QTE_Printf("CompileMap(): Не найден сериалайзер, компилирирование невозможно");
        return;
    }
    // The map's file or exporter may have changed since the window was shown.
    if (!CompilingExporter())
    {
        ShowNoExporterBox(document);
        return;
    }
    if (HasNoFileToCompile(document))
    {
        ShowMustSaveBox();
        return;
    }
    // A step without a program would run its arguments (the map's path) as one: it is left out, and a
    // script left without steps is not run at all.
    QStringList skipped;
    const QByteArray script = ExpandScript(CommandQuoting::Shell, &skipped);
    if (script.isEmpty())
    {
        ShowOutputPage(skipped);
        const QString stopped = "Не осталось ни одного шага с программой, компиляция остановлена";
        AppendOutput(stopped + "\n");
        ShowCompileState(stopped);
        QTE_Printf("CompileMap(): не осталось ни одного шага с программой, компиляция остановлена");
        return;
    }
    const std::string exportPath = ExportPath();
    if (!MayWriteExport(document, exportPath))
    {
        QTE_Printf("CompileMap(): файл %s не заменён, компиляция остановлена", exportPath.c_str());
        const QString declined =
            "Файл " + QString::fromStdString(exportPath) + " не заменён, компиляция остановлена";
        ShowEmptiedOutput();
        AppendOutput(declined + "\n");
        ShowCompileState(declined);
        return;
    }
    // The export leaves the map's modified state alone: edits since the last save are still asked about.
    if (!document->ExportToFile(exportPath.c_str(), exporter))
    {
        QTE_Printf("CompileMap(): не удалось экспортировать карту в %s", exportPath.c_str());
        ShowCompileState("Не удалось экспортировать карту в " + QString::fromStdString(exportPath) +
                         ", компиляция остановлена");
        return;
    }
    QTE_RememberCompileExport(exportPath, document->m_szPath);

    FILE* batch = QTE_OpenAppFile(BATCH_FILE, "wb");
    if (!batch)
    {
        QTE_Printf("CompileMap(): невозможно открыть bat файл для записи!");
        ShowCompileState("Невозможно открыть bat файл для записи, компиляция остановлена");
        return;
    }
    const bool written = fwrite(script.constData(), 1, static_cast<size_t>(script.size()), batch) ==
                         static_cast<size_t>(script.size());
    // A script cut short would run only its first commands.
    if (fclose(batch) != 0 || !written)
    {
        QTE_Printf("CompileMap(): не удалось записать bat файл!");
        ShowCompileState("Не удалось записать bat файл, компиляция остановлена");
        return;
    }

    ShowOutputPage(skipped);
    RunBatch(BATCH_FILE);
}

bool TQteMapCompileWindow::MayWriteExport(const QTE_Document* document, const std::string& exportPath) const
{
    std::error_code error;
    if (!std::filesystem::exists(exportPath, error) || QTE_CompileWroteExport(exportPath, document->m_szPath))
        return true;
    // The map's own import, or another program's file, holds what the export would lose.
    const std::string question =
        "Файл " + exportPath + " уже существует, и его записала не компиляция этой карты. Заменить его?";
    return QTE_GetPromptService().AskNoByDefault(question.c_str(), "Компиляция карты");
}

void TQteMapCompileWindow::ShowEmptiedOutput()
{
    if (!qteMainWindow)
        return;
    qteMainWindow->pgBottomControls->setCurrentWidget(
        qteMainWindow->pgBottomControls->findChild<QWidget*>("tsExternalStdio"));
    qteMainWindow->reExternalIOConsole->clear();
}

void TQteMapCompileWindow::ShowOutputPage(const QStringList& skipped)
{
    close();
    ShowEmptiedOutput();
    for (const QString& line : skipped)
        AppendOutput("Пропущен шаг без программы: " + line + "\n");
}

void TQteMapCompileWindow::btCancelClick()
{
    close();
}

void TQteMapCompileWindow::AppendOutput(const QString& text)
{
    if (text.isEmpty() || !qteMainWindow)
        return;
    QPlainTextEdit* pane = qteMainWindow->reExternalIOConsole;
    pane->moveCursor(QTextCursor::End);
    pane->insertPlainText(text);
    pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
    // The event loop does not run until the script has ended: the pane paints now.
    pane->repaint();
}

void TQteMapCompileWindow::RunBatch(const char* fileName)
{
    QProcess process;
    process.setProgram("/bin/sh");
    process.setArguments({QString::fromUtf8(fileName)});
    process.setWorkingDirectory(QString::fromStdString(QTE_GetAppDirectory()));
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Nothing can answer a question of the script while the editor waits for it: it reads the end.
    process.setStandardInputFile(QProcess::nullDevice());
    QTE_FailedStepPipe failedStep;
    failedStep.HandTo(process);
    process.start();
    failedStep.Started();
    if (!process.waitForStarted(-1))
    {
        QTE_Printf("CompileMap(): не удалось запустить /bin/sh");
        const QString failed =
            "Не удалось запустить командный интерпретатор /bin/sh, компиляция не выполнена";
        AppendOutput(failed + "\n");
        ShowCompileState(failed);
        return;
    }
    QTE_OutputTextDecoder decoder;
    for (;;)
    {
        if (process.bytesAvailable() > 0)
        {
            AppendOutput(decoder.Feed(process.read(OUTPUT_PIECE)));
            continue;
        }
        if (process.state() == QProcess::NotRunning)
            break;
        process.waitForReadyRead(OUTPUT_WAIT_MS);
    }
    AppendOutput(decoder.Finish());
    // The steps' own lines say how each program ended; this one how the whole compile did: when it ended,
    // or the step that stopped it, or how the script broke off before its last step (a signal, a step's own
    // "exit"). Only a script that ran every step ends the compile.
    const QString time = QTime::currentTime().toString("HH:mm:ss");
    const QByteArray word = failedStep.Read();
    QString ended = "Компиляция завершена в " + time;
    if (const std::optional<QTE_FailedStep> step = QTE_ReadFailedStep(word))
    {
        const QString how = step->leftOut ? ": " : " с кодом " + QString::number(step->status) + ": ";
        ended = "Компиляция прервана в " + time + " на шаге " + QString::number(step->row) + how + step->line;
        QTE_Printf("CompileMap(): компиляция прервана на шаге %d%s", step->row,
                   (how + step->line).toUtf8().constData());
    }
    else if (process.exitStatus() == QProcess::CrashExit)
        ended = "Компиляция прервана в " + time + ": сценарий прерван";
    else if (!QTE_ScriptReachedItsEnd(word) || process.exitCode() != 0)
        ended = "Компиляция прервана в " + time + ": сценарий закончился, не выполнив всех шагов, код " +
                QString::number(process.exitCode());
    const bool lineOpen = qteMainWindow && !qteMainWindow->reExternalIOConsole->toPlainText().isEmpty() &&
                          !qteMainWindow->reExternalIOConsole->toPlainText().endsWith('\n');
    AppendOutput((lineOpen ? "\n" : "") + ended + "\n");
    ShowCompileState(ended);
}

void TQteMapCompileWindow::ShowCompileState(const QString& text)
{
    lbCompileState->setText(text);
}
