/*
 * Writes and reads layout text files for a QTE_LayoutWindow. Saving renders a FloatingGUILayout
 * section with dock, dockrow, dockpos and visible entries for each component, plus a Params
 * section with the right tab and bottom page indices. It then writes that text through the
 * application file writer and commits it. Loading tokenizes and parses the file into sections,
 * then applies each FloatingGUILayout token by splitting its name into component and keyword, and
 * applies Params last. Every name-based entry point checks the name before it builds a path under
 * layouts/.
 */
#include "ui/LayoutFiles.h"

#include "core/AppFileWriter.h"
#include "core/AppFiles.h"
#include "core/ConsoleOutput.h"
#include "core/PlainFileName.h"
#include "engine/ConfigFileCallbacks.h"
#include "engine/ConfigSection.h"
#include "engine/Tokenizer.h"
#include "ui/QteMainWindow.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <strings.h>

namespace
{
// The reader's buffers for a component's name and a keyword hold this many characters.
constexpr size_t MAX_NAME_TEXT = 255;
constexpr size_t MAX_KEY_TEXT = 511;

// The position of each keyword here is its QTE_LayoutKeyword value, because ApplyToken casts the
// index, so the order must match the enum. Saving writes only dock, dockrow, dockpos and visible;
// left, width, top and height are only ever read.
constexpr const char* KEYWORDS[] = {"dock",   "left",    "width",   "top",
                                    "height", "visible", "dockpos", "dockrow"};

void AppendLine(std::string& out, const char* format, const std::string& name, const std::string& value)
{
    // snprintf cuts a formatted line longer than the buffer instead of overrunning it.
    char line[1024];
    snprintf(line, sizeof(line), format, name.c_str(), value.c_str());
    out += line;
}

void ApplyToken(QTE_LayoutWindow& window, const CConfigToken& token)
{
    const std::string key = token.Name();
    // The component is the text before the first dot and the keyword is the text after the last
    // dot. For example, "tbMain.dock" gives "tbMain" and "dock", and "a.b.visible" gives "a" and
    // "visible". A key without a dot gives an empty keyword, which matches nothing.
    const size_t firstDot = key.find('.');
    const size_t lastDot = key.rfind('.');
    const std::string name = key.substr(0, firstDot);
    const std::string keyword = lastDot == std::string::npos ? std::string() : key.substr(lastDot + 1);
    if (key.size() > MAX_KEY_TEXT || name.size() > MAX_NAME_TEXT || keyword.size() > MAX_NAME_TEXT)
    {
        // Only this token is skipped; the rest of the file is still applied.
        QTE_Printf("QTE_LoadLayout(): слишком длинная команда");
        return;
    }
    // Names the window does not have are ignored silently, so a layout saved with other components
    // still loads in part.
    if (!window.HasLayoutComponent(name))
        return;
    for (size_t i = 0; i < std::size(KEYWORDS); ++i)
    {
        // Matching ignores case, so "Visible" and "DOCK" work.
        if (strcasecmp(keyword.c_str(), KEYWORDS[i]) == 0)
        {
            window.ApplyLayoutKeyword(name, static_cast<QTE_LayoutKeyword>(i), token.Value());
            return;
        }
    }
}
} // namespace

std::string QTE_LayoutText(const QTE_LayoutWindow& window)
{
    std::string out = "FloatingGUILayout\n{\n";
    for (const QTE_LayoutComponent& component : window.LayoutComponents())
    {
        if (component.toolbar)
            out += "\t /*\t " + component.name + "  - плавающий тулбар " + component.caption + "\"\t*/\n";
        AppendLine(out, "\t%s.dock = \"%s\";\n", component.name, component.dock);
        // Numbers are written as quoted text, just like the dock name.
        AppendLine(out, "\t%s.dockrow = \"%s\";\n", component.name, std::to_string(component.row));
        AppendLine(out, "\t%s.dockpos = \"%s\";\n", component.name, std::to_string(component.position));
        AppendLine(out, "\t%s.visible = \"%s\";\n", component.name, component.visible ? "true" : "false");
    }
    out += "}\nParams\n{\n";
    out += "\ttsRight.TabIndex = \"" + std::to_string(window.RightTabIndex()) + "\";\n";
    out += "\tpgBottomControls.TabIndex = \"" + std::to_string(window.BottomPageIndex()) + "\";\n";
    out += "}\n";
    return out;
}

bool QTE_IsLayoutNameAllowed(const std::string& name)
{
    return QTE_IsPlainFileName(name);
}

std::string QTE_LayoutPath(const std::string& name)
{
    return "layouts/" + name + ".txt";
}

bool QTE_SaveLayout(const char* name)
{
    // With no main window, this returns false and writes no message.
    return qteMainWindow && QTE_SaveLayoutOf(*qteMainWindow, name);
}

bool QTE_SaveLayoutOf(const QTE_LayoutWindow& window, const char* name)
{
    if (!QTE_IsLayoutNameAllowed(name))
    {
        QTE_Printf("QTE_SaveLayout(): недопустимое имя раскладки %s", name);
        return false;
    }
    const std::string path = QTE_LayoutPath(name);
    // A failed open is retried once after creating the layouts folder, which covers the first
    // save.
    auto writer = std::make_unique<QTE_AppFileWriter>(path.c_str());
    if (!writer->file())
    {
        QTE_EnsureAppDirectory("layouts");
        writer = std::make_unique<QTE_AppFileWriter>(path.c_str());
    }
    if (!writer->file())
    {
        QTE_Printf(
            "QTE_SaveLayout(): не могу открыть файл, скорее всего редактор запущен с ограничеными правами");
        return false;
    }
    const std::string text = QTE_LayoutText(window);
    fwrite(text.data(), 1, text.size(), writer->file());
    // Success depends on Commit's result; a failure is reported with the path.
    if (!writer->Commit())
    {
        QTE_Printf("QTE_SaveLayout(): не удалось записать файл %s", path.c_str());
        return false;
    }
    return true;
}

void QTE_LoadLayout(const char* path)
{
    if (qteMainWindow)
        QTE_LoadLayoutInto(*qteMainWindow, path);
}

void QTE_LoadLayoutInto(QTE_LayoutWindow& window, const char* path)
{
    Tokenizer tokenizer(path, &g_ConfigFileCallbacks);
    const std::unique_ptr<CConfigSection> config = ParseConfigSections(tokenizer);
    // A file without this section is reported, and nothing is applied, not even Params.
    const CConfigSection* layout = config->FindSection("FloatingGUILayout");
    if (!layout)
    {
        QTE_Printf("QTE_LoadLayout(): файл %s не является файлом раскладки или поврежден", path);
        return;
    }
    for (const CConfigToken* token : layout->Tokens())
        ApplyToken(window, *token);
    // Params is optional. atol gives 0 for text that is not a number, so a garbled index selects
    // tab or page 0.
    if (const CConfigSection* params = config->FindSection("Params"))
    {
        if (const CConfigToken* tab = params->FindToken("tsRight.TabIndex"))
            window.SelectRightTab(static_cast<int>(atol(tab->Value())));
        if (const CConfigToken* page = params->FindToken("pgBottomControls.TabIndex"))
            window.ShowBottomPage(static_cast<int>(atol(page->Value())));
    }
}

bool QTE_LoadNamedLayout(QTE_LayoutWindow& window, const std::string& name)
{
    if (!QTE_IsLayoutNameAllowed(name))
    {
        QTE_Printf("QTE_LoadLayout(): недопустимое имя раскладки %s", name.c_str());
        return false;
    }
    // Returns true once the name passes, even when the file is missing or is not a layout; loading
    // only reports such problems.
    QTE_LoadLayoutInto(window, QTE_LayoutPath(name).c_str());
    return true;
}

std::vector<std::string> QTE_ListLayouts()
{
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overload makes a missing folder yield an empty list instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(QTE_AppFilePath("layouts"), error))
    {
        const std::filesystem::path& path = entry.path();
        const std::string file = path.filename().string();
        // Hidden files are left out, and stem strips only the last extension.
        if (entry.is_regular_file(error) && path.extension() == ".txt" && file[0] != '.')
            names.push_back(path.stem().string());
    }
    // Sorted by std::string byte order, so the order is case-sensitive.
    std::sort(names.begin(), names.end());
    return names;
}
