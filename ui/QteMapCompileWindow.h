#pragma once

#include "core/CommandVariables.h"
#include "ui/FormPlacement.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTE_Document;
class QTE_Serializer;

// A macro of the compile window: the command lines' dollar-sign variable record.
using cmdvar_desc_s = qteCommandVariable_s;

// "Компиляция карты": command lines with dollar-sign macros, kept as presets in map_scripts/, become the
// script map_compile.bat; the map is exported for the compilers through the game configuration's
// exporter, and the script runs with its output shown on the main window's external output page.
class TQteMapCompileWindow : public QTE_CentredDialog
{
public:
    explicit TQteMapCompileWindow(QWidget* mainForm = nullptr);
    ~TQteMapCompileWindow() override;

    QComboBox* cbCompilePresets;
    QPushButton* btSavePreset;
    QPushButton* btDeletePreset;
    QGroupBox* gbCmdProps;
    QLineEdit* edCmdText;
    QCheckBox* cbRequiredFile;
    QLineEdit* edRequiredFile;
    QGroupBox* gbMacros;
    QPushButton* btPrograms;
    QPushButton* btFilesAndPaths;
    QPushButton* btCommands;
    QMenu* pmPrograms;
    QMenu* pmFilesAndPaths;
    QMenu* pmCommands;
    QGroupBox* rgCompileMode;
    QRadioButton* rbInEditor;
    QRadioButton* rbBatchFile;
    QListWidget* lbUserVariables;
    QPushButton* btEditUserVariables;
    QTabBar* tsMode;
    QWidget* pnCommands;
    QListWidget* cbCmds;
    QPushButton* btUp;
    QPushButton* btDown;
    QWidget* pnProcessed;
    QPlainTextEdit* reProcessed;
    // How the last compile ended, as the output's last line says it.
    QLabel* lbCompileState;
    QPushButton* btAddCmd;
    QPushButton* btDeleteCmd;
    QPushButton* btGO;
    QPushButton* btCancel;

    // The macros of the active document and its game configuration; empty without a document.
    void BuildMacroList(MiniVector<cmdvar_desc_s>& macros) const;
    // Where the map is exported for the compilers: "$map_path$map_name$map_ext" expanded.
    std::string ExportPath() const;
    // The configuration's exporter, when it writes a format for the compilers; null when it names none,
    // or names the editor's own format, whose export would only ever write over a map's own file.
    QTE_Serializer* CompilingExporter() const;
    // The map has no file, its file is not in the editor's own format (an import, which the export
    // would write beside or over), or its export would write over it.
    bool HasNoFileToCompile(const QTE_Document* document) const;
    // The checked command lines that run a program, each ended by "\n", expanded with the macro list;
    // values are quoted for /bin/sh when asked. A line whose program word expands to nothing (a build
    // program without a path) is left out, and its text added to skipped when given. For /bin/sh, each
    // line runs as a step of its own that no other line's text can reach; a line that reads files of the
    // map ("$map_path$map_name" with an extension, not after ">") runs only when they are there, and
    // otherwise prints that it was left out and ends the script; a step whose program fails (is missing,
    // or ends with a status other than 0) ends the script with that status. Either tells its row and why
    // on descriptor 3 (QTE_FailedStepPipe), where a script that ran every step says so at its end.
    QByteArray ExpandScript(CommandQuoting quoting, QStringList* skipped = nullptr) const;
    // The default preset first (from the program's data), then every file of map_scripts/ on disk; the
    // first is chosen and applied.
    void LoadPresets();
    void FillMacroMenus();
    // Runs the script through /bin/sh in the program folder, appending its output to the main window's
    // external output page as it arrives; returns when the script has ended. The last line, shown in the
    // window too, says when the compile ended, or the step that stopped it.
    void RunBatch(const char* fileName);

    void FormShow();
    void cbCompilePresetsChange();
    void btSavePresetClick();
    void btDeletePresetClick();
    void cbCmdsClick();
    void edCmdTextChange();
    void edCmdTextClick();
    void edRequiredFileChange();
    void btUpClick();
    void btDownClick();
    void btAddCmdClick();
    void btDeleteCmdClick();
    void MacroButtonClick(QPushButton* button, QMenu* menu);
    void tsModeChange();
    void btGOClick();
    void btCancelClick();
    void ApplicationEventsIdle();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Preset
    {
        QString name;
        QByteArray text;
    };

    void AddPreset(const QString& path);
    void ApplyPreset(int index);
    void RequestClose();
    // Shows the main window's external output page, emptied.
    void ShowEmptiedOutput();
    // Closes the window and shows the main window's external output page, emptied but for a line per
    // step left out.
    void ShowOutputPage(const QStringList& skipped);
    void ShowCompileState(const QString& text);
    void InsertMacro(const QString& text);
    void AppendOutput(const QString& text);
    // Whether the export may write its file: one that is not there, one the compile wrote for the map and
    // nobody changed since (in this run of the editor or an earlier one), or one the user agrees to
    // replace.
    bool MayWriteExport(const QTE_Document* document, const std::string& exportPath) const;

    std::vector<Preset> m_Presets;
    // The edit that receives inserted macros.
    QLineEdit* m_pMacroTarget = nullptr;
    bool m_bCloseRequested = false;
};

extern TQteMapCompileWindow* qteMapCompileWindow;

// "Скомпилировать..." (F9) and the toolbar's "Запустить компиляцию": shows the window modeless.
void QTE_ShowMapCompileWindow();
