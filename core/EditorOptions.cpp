/*
 * Keeps the editor's settings in the global EditorOptions and moves them to and from editor.cfg.
 * One table of sections and keys, each key a typed pointer into EditorOptions, drives both
 * directions. The writer formats each value by type in the C locale; the reader selects each
 * section and reads its keys through the CFG_Read functions. Loading sets every default first,
 * parses the file into a section tree, reads it and then repairs values. The wireframe colours
 * live in a heap block that only QTE_SetWireframeColors replaces.
 */
#include "core/EditorOptions.h"

#include "core/AppFileWriter.h"
#include "core/AppFiles.h"
#include "core/ConsoleOutput.h"
#include "core/DamagedSettingsFile.h"
#include "core/HotkeyFile.h"
#include "core/common/BoundedCopy.h"
#include "core/common/CLocaleNumbers.h"
#include "engine/ConfigFileCallbacks.h"
#include "engine/ConfigReaders.h"
#include "engine/ConfigSection.h"
#include "engine/Tokenizer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <variant>
#include <vector>

// Zero-initialised, so m_pWireframeColors is null until the first QTE_SetWireframeColors call.
QTE_EditorOptions EditorOptions = {};

namespace
{
using OptionString = char[256];
using OptionField = std::variant<bool*, int*, float*, QTE_Color3*, OptionString*>;

// A key's name in the file and the field it stands for; the variant's pointer type picks how the
// value is formatted and read.
struct OptionKey
{
    const char* name;
    OptionField field;
};

struct OptionSection
{
    const char* name;
    std::vector<OptionKey> keys;
};

// The file's sections and keys in the order they are written and read. WireframeModeParams lists its
// scalars only; its colours follow them as "Color%d".
const std::vector<OptionSection>& OptionSections()
{
    // The table is built once, on the first call. Its pointers stay valid because they address
    // fields of the global record, which never moves.
    QTE_EditorOptions& o = EditorOptions;
    QTE_GridOptions& g = o.GridOptions;
    static const std::vector<OptionSection> sections = {
        {"MainTovrinOptions",
         {
             {"m_cPointEntToolLines", &o.m_cPointEntToolLines},
             {"m_cDebugConsoleBG", &o.m_cDebugConsoleBG},
             {"m_cDebugConsoleFG", &o.m_cDebugConsoleFG},
             {"m_bContrastBrushColors", &o.m_bContrastBrushColors},
             {"m_bUseArrays", &o.m_bUseArrays},
             {"m_bUseAutoUICompact", &o.m_bUseAutoUICompact},
             {"m_bPromptAutoUICompact", &o.m_bPromptAutoUICompact},
             {"m_bShowStartupScreen", &o.m_bShowStartupScreen},
             {"m_bRemindAboutEmptyMap", &o.m_bRemindAboutEmptyMap},
             {"m_flZMax", &o.m_flZMax},
             {"m_flFov", &o.m_flFov},
             {"m_flMouseSensivity", &o.m_flMouseSensivity},
             {"m_szLayoutName", &o.m_szLayoutName},
             {"m_bTextureFiltering", &o.m_bTextureFiltering},
             {"m_bUseNegativeAsSelectionMask", &o.m_bUseNegativeAsSelectionMask},
             {"m_bCheckForUpdates", &o.m_bCheckForUpdates},
             {"m_szUpdatesURL", &o.m_szUpdatesURL},
             {"m_bUseProxy", &o.m_bUseProxy},
             {"m_szProxyAdress", &o.m_szProxyAdress},
             {"m_szDefaultRenderPlugin", &o.m_szDefaultRenderPlugin},
             {"m_szDefaultTexturesPlugin", &o.m_szDefaultTexturesPlugin},
             {"m_szDefaultExportPlugin", &o.m_szDefaultExportPlugin},
             {"m_szDefaultGameSim", &o.m_szDefaultGameSim},
             {"m_iDefTerrainBrushResoulution", &o.m_iDefTerrainBrushResoulution},
         }},
        {"GenericTovrinOptions",
         {
             {"m_bAutoSelect", &o.m_bAutoSelect},
             {"m_bSelectByHandle", &o.m_bSelectByHandle},
             {"m_bTextureLock", &o.m_bTextureLock},
             {"m_bIgnoreGroups", &o.m_bIgnoreGroups},
             {"m_bAutoBrushes", &o.m_bAutoBrushes},
         }},
        {"RenderTovrinOptions",
         {
             {"m_iCullTreeMeshBufferLength", &o.m_iCullTreeMeshBufferLength},
             {"m_iMinCullTreeNodeSize", &o.m_iMinCullTreeNodeSize},
             {"m_iRenderMethod", &o.m_iRenderMethod},
         }},
        {"GridTovrinOptions",
         {
             {"m_bShowOnBrushes", &g.m_bShowOnBrushes},
             {"m_bShowIn3D", &g.m_bShowIn3D},
             {"m_bShowIn2D", &g.m_bShowIn2D},
             {"m_bSmoothGrid", &g.m_bSmoothGrid},
             {"m_iGridSmoothMode", &g.m_iGridSmoothMode},
             {"m_bHideSmallGrid", &g.m_bHideSmallGrid},
             {"m_cAxisColor", &g.m_cAxisColor},
             {"m_cMainColor", &g.m_cMainColor},
             {"m_c1024thColor", &g.m_c1024thColor},
             {"m_c64thColor", &g.m_c64thColor},
             {"m_bCustomHighlight", &g.m_bCustomHighlight},
             {"m_iCustomHLStep", &g.m_iCustomHLStep},
             {"m_cCustomColor", &g.m_cCustomColor},
             {"m_cViewportBackground3D", &g.m_cViewportBackground3D},
             {"m_cViewportBackground2D", &g.m_cViewportBackground2D},
         }},
        {"WireframeModeParams",
         {
             {"m_nBrushColors", &o.m_nBrushColors},
             {"m_bShowWMVerts", &o.m_bShowWMVerts},
             {"m_bShowWMCenters", &o.m_bShowWMCenters},
         }},
    };
    return sections;
}

// Key lines; each is formatted once, in the "C" locale, and written as text.
void FormatValue(char* line, size_t size, const char* name, const bool* value)
{
    // Booleans are written as the words true and false.
    QTE_FormatC(line, size, "\t%s = %s;\n", name, *value ? "true" : "false");
}

void FormatValue(char* line, size_t size, const char* name, const int* value)
{
    QTE_FormatC(line, size, "\t%s = %d;\n", name, *value);
}

void FormatValue(char* line, size_t size, const char* name, const float* value)
{
    // Three decimals: 97.5 is written as 97.500.
    QTE_FormatC(line, size, "\t%s = %0.3f;\n", name, *value);
}

void FormatValue(char* line, size_t size, const char* name, const QTE_Color3* value)
{
    // A colour goes out quoted, as bracketed bytes: {0, 160, 0} becomes "[0 160 0]".
    QTE_FormatC(line, size, "\t%s = \"[%d %d %d]\";\n", name, (*value)[0], (*value)[1], (*value)[2]);
}

void FormatValue(char* line, size_t size, const char* name, const OptionString* value)
{
    // The text goes out unchanged, quotes included; the precision keeps the read inside the field.
    QTE_FormatC(line, size, "\t%s = \"%.255s\";\n", name, *value);
}

void WriteKey(FILE* file, const char* name, const OptionField& field)
{
    char line[512];
    // std::visit calls the FormatValue overload that matches the pointer the variant holds. The
    // 512-byte line leaves room for a 255-byte string plus the name, the quotes and the tab.
    std::visit([&](const auto* value) { FormatValue(line, sizeof(line), name, value); }, field);
    fputs(line, file);
}

// Sections are written in table order. Each is its name, a brace line, one tab-indented key line
// per option and a closing brace, with a blank line between sections.
void WriteOptions(FILE* file)
{
    const std::vector<OptionSection>& sections = OptionSections();
    for (const OptionSection& section : sections)
    {
        fprintf(file, "%s\n{\n", section.name);
        for (const OptionKey& key : section.keys)
            WriteKey(file, key.name, key.field);
        // Every section but the last closes here; the last, WireframeModeParams, first gets its
        // colours.
        if (&section != &sections.back())
        {
            fputs("}\n\n", file);
            continue;
        }
        // Writes Color0 up to Color(n-1), for example Color0 to Color10 for the default eleven;
        // with no block, none are written.
        for (int i = 0; i < EditorOptions.m_nBrushColors && EditorOptions.m_pWireframeColors; ++i)
        {
            char name[32];
            snprintf(name, sizeof(name), "Color%d", i);
            WriteKey(file, name, &EditorOptions.m_pWireframeColors[i]);
        }
        fputs("}\n", file);
    }
}

void ReadKey(const char* name, const OptionField& field)
{
    // Each overload passes its field to the matching CFG_Read function; strings also pass the
    // field's 256-byte size.
    struct Reader
    {
        const char* name;
        void operator()(bool* value) const { CFG_ReadBool(name, value); }
        void operator()(int* value) const { CFG_ReadInt(name, value); }
        void operator()(float* value) const { CFG_ReadFloat(name, value); }
        void operator()(QTE_Color3* value) const { CFG_ReadColor(name, value->data()); }
        void operator()(OptionString* value) const { CFG_ReadString(name, *value, sizeof(*value)); }
    };
    std::visit(Reader{name}, field);
}

// Reads the sections in file order; WireframeModeParams, read last, stays the current section for its
// colours.
void ReadOptions(CConfigSection* root)
{
    for (const OptionSection& section : OptionSections())
    {
        // Makes the named section current for the key reads that follow.
        Sub_ReadCFGSection(section.name, root);
        for (const OptionKey& key : section.keys)
            ReadKey(key.name, key.field);
    }

    // The count sizes a heap block: one that is not a sensible colour count is never allocated.
    int count = EditorOptions.m_nBrushColors;
    // For example, a file count of 0 or 2000 is logged and replaced by 11, while a count of 5 is
    // kept.
    if (count < 1 || count > QTE_MAX_WIREFRAME_COLORS)
    {
        QTE_Printf("QTE_LoadOptions(): недопустимое значение у EditorOptions.m_nBrushColors, чиним");
        count = QTE_DEFAULT_WIREFRAME_COLOR_COUNT;
    }
    // Colours the file does not give stay black.
    QTE_SetWireframeColors(nullptr, count);
    for (int i = 0; i < count; ++i)
    {
        char name[32];
        snprintf(name, sizeof(name), "Color%d", i);
        CFG_ReadColor(name, EditorOptions.m_pWireframeColors[i].data());
    }
}

// What the editor writes: sections only, at least one of them an options section. An empty file, or
// one of other text, holds none.
bool HoldsOptions(const CConfigSection& root)
{
    // Tokens directly under the root, outside any section, mean the file is not one the editor
    // wrote.
    if (root.Tokens().count)
        return false;
    const std::vector<OptionSection>& sections = OptionSections();
    // One known section name is enough; the others may be absent.
    return std::any_of(sections.begin(), sections.end(),
                       [&](const OptionSection& section) { return root.FindSection(section.name); });
}

void SetString(OptionString& field, const char* text)
{
    // The copy is bounded by the field's size.
    QTE_BoundedCopy(field, sizeof(field), text);
}
} // namespace

void QTE_SetDefaultOptions()
{
    QTE_EditorOptions& o = EditorOptions;
    QTE_GridOptions& g = o.GridOptions;

    o.m_cPointEntToolLines = {0, 160, 0};
    o.m_cDebugConsoleBG = {0, 0, 0};
    o.m_cDebugConsoleFG = {153, 204, 255};
    o.m_bContrastBrushColors = false;
    o.m_bUseArrays = false;
    o.m_bUseAutoUICompact = false;
    o.m_bPromptAutoUICompact = true;
    o.m_bShowStartupScreen = true;
    o.m_bRemindAboutEmptyMap = true;
    o.m_flZMax = 10000.0f;
    o.m_flFov = 97.5f;
    o.m_flMouseSensivity = 1.0f;
    SetString(o.m_szLayoutName, "");
    o.m_bTextureFiltering = false;
    o.m_bUseNegativeAsSelectionMask = false;
    o.m_bCheckForUpdates = true;
    // No update server is known: the user names one.
    SetString(o.m_szUpdatesURL, "");
    o.m_bUseProxy = false;
    SetString(o.m_szProxyAdress, "127.0.0.1:8080");
    // Plug-in descriptions, byte for byte: plug-ins are told apart by them.
    SetString(o.m_szDefaultRenderPlugin, "Движок отрисовки моделей GoldSource/Xash");
    SetString(o.m_szDefaultTexturesPlugin, "Загрузчик Half-life WAD3(Ruvick.dll)");
    SetString(o.m_szDefaultExportPlugin, "Импортер-Экспортер в .map версии 220");
    SetString(o.m_szDefaultGameSim, "Generic K.V.O.R.");
    o.m_iDefTerrainBrushResoulution = 8;

    o.m_bAutoSelect = false;
    o.m_bSelectByHandle = true;
    o.m_bTextureLock = true;
    o.m_bIgnoreGroups = false;
    o.m_bAutoBrushes = false;

    o.m_iCullTreeMeshBufferLength = 3;
    o.m_iMinCullTreeNodeSize = QTE_DEFAULT_MIN_CULL_TREE_NODE_SIZE;
    o.m_iRenderMethod = 1;

    g.m_bShowOnBrushes = false;
    g.m_bShowIn3D = true;
    g.m_bShowIn2D = true;
    g.m_bSmoothGrid = false;
    g.m_iGridSmoothMode = 2;
    g.m_bHideSmallGrid = true;
    g.m_cAxisColor = {255, 0, 0};
    g.m_cMainColor = {51, 51, 51};
    g.m_c1024thColor = {255, 255, 102};
    g.m_c64thColor = {51, 51, 51};
    g.m_bCustomHighlight = false;
    g.m_iCustomHLStep = 0;
    g.m_cCustomColor = {0, 0, 0};
    g.m_cViewportBackground3D = {0, 0, 0};
    g.m_cViewportBackground2D = {0, 0, 0};

    o.m_bShowWMVerts = true;
    o.m_bShowWMCenters = true;
    // Copies the eleven default colours into a new block and sets the count to eleven.
    QTE_SetWireframeColors(QTE_DEFAULT_WIREFRAME_COLORS, QTE_DEFAULT_WIREFRAME_COLOR_COUNT);

    // These two are absent from the key table, so no value from the file reaches them.
    o.g_bShowSelectionMask = true;
    o.m_bRedraw3DContinuously = false;
}

void QTE_LoadOptions()
{
    // Defaults come first, so a missing editor.cfg leaves every option at its default.
    QTE_SetDefaultOptions();
    // Opened only to learn whether the file exists, then closed at once, since the tokenizer reads
    // the file by name.
    FILE* file = QTE_OpenAppFile("editor.cfg", "rb");
    if (!file)
        return;
    fclose(file);

    Tokenizer tokenizer("editor.cfg", &g_ConfigFileCallbacks);
    bool whole = false;
    std::unique_ptr<CConfigSection> root = ParseConfigSections(tokenizer, &whole);
    // A damaged or foreign file is handed to QTE_KeepDamagedSettingsFile, yet whatever parsed is
    // still read next, over the defaults.
    if (!whole || !HoldsOptions(*root))
        QTE_KeepDamagedSettingsFile("editor.cfg");
    ReadOptions(root.get());
    // Repairs run after reading, so bad values from the file are replaced before use.
    QTE_ValidateOptions();
}

void QTE_ValidateOptions()
{
    QTE_EditorOptions& o = EditorOptions;
    // The stored unserved address is cleared to an empty one, which is the default.
    if (strcmp(o.m_szUpdatesURL, QTE_UNSERVED_UPDATES_URL) == 0)
        o.m_szUpdatesURL[0] = '\0';
    // Valid modes are 0, 1 and 2; anything else becomes 2, the default.
    if (o.GridOptions.m_iGridSmoothMode < 0 || o.GridOptions.m_iGridSmoothMode > 2)
    {
        QTE_Printf("QTE_ValidateOptions(): недопустимое значение у "
                   "EditorOptions.GridOptions.m_iGridSmoothMode, чиним");
        o.GridOptions.m_iGridSmoothMode = 2;
    }
    // A zero or negative sensitivity becomes 1.0.
    if (o.m_flMouseSensivity <= 0.0f)
    {
        QTE_Printf("QTE_ValidateOptions(): недопустимое значение у EditorOptions.m_flMouseSensivity, чиним");
        o.m_flMouseSensivity = 1.0f;
    }
    o.g_bShowSelectionMask = true;
}

bool QTE_SaveOptions(bool withHotkeys)
{
    QTE_AppFileWriter writer("editor.cfg");
    if (!writer.file())
    {
        QTE_Printf(
            "QTE_SaveOptions(): невозможно открыть файл настроек для записи, возможно у вас нет прав или "
            "диск защищен от записи");
        return false;
    }
    WriteOptions(writer.file());
    // Hotkeys go into the same file after the options and before Commit, so one Commit covers
    // both.
    if (withHotkeys)
        QTE_SaveHotkeys(writer.file());
    if (!writer.Commit())
    {
        QTE_Printf("QTE_SaveOptions(): не удалось записать файл настроек %s",
                   QTE_AppFilePath("editor.cfg").c_str());
        return false;
    }
    return true;
}

// Negative counts become 0, which still allocates an empty block. The new block is filled before
// the old one is freed, so colors may point into the current block; it must hold at least count
// entries.
void QTE_SetWireframeColors(const QTE_Color3* colors, int count)
{
    count = std::max(count, 0);
    // The () value-initialises every colour to {0, 0, 0}.
    QTE_Color3* block = new QTE_Color3[count]();
    if (colors)
        std::copy(colors, colors + count, block);
    delete[] EditorOptions.m_pWireframeColors;
    EditorOptions.m_pWireframeColors = block;
    EditorOptions.m_nBrushColors = count;
}
