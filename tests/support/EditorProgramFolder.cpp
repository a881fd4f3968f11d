/*
 * Builds the editor's program folder for driven tests. The constructor links each plug-in library
 * of the build into plugins/, writes the entity class file, then writes a game configuration
 * through the editor's own writer. WriteGameConfig fills a record with defaults and lets an
 * optional change override any of them. It then writes the record with the application directory
 * pointed at the folder for the duration of the call. changeGameConfig repeats that write later,
 * and environment gives the variables a driven run reads.
 */
#include "tests/support/EditorProgramFolder.h"
#include "BuildPaths.h"

#include "core/AppFiles.h"
#include "core/common/BoundedCopy.h"
#include "document/GameConfig.h"

#include <filesystem>

namespace
{
// Identities of the render and folder-texture plug-ins.
constexpr uint32_t RENDER_PLUGIN_UID = 203356856;
constexpr uint32_t TEXTURE_PLUGIN_UID = 191975177;

const char GAME_CLASSES[] =
    "@SolidClass = worldspawn : \"World entity\" [ message(string) : \"Map title\" ]\n"
    "@PointClass size(-16 -16 -36, 16 16 36) = info_player_start : \"Player start\" "
    "[ angles(string) : \"Angles\" : \"0 0 0\" ]\n"
    "@PointClass size(-8 -8 -8, 8 8 8) = light : \"Light\" [ _light(color255) : \"Brightness\" : "
    "\"255 255 128 200\" ]\n";

// The configuration as the editor writes it, into the folder's configs/.
void WriteGameConfig(const std::string& folder, const std::function<void(qte_game_cfg_s&)>& change = {})
{
    qte_game_cfg_s config{};
    QTE_BoundedCopy(config.m_szOriginalFileName, sizeof(config.m_szOriginalFileName), "halflife.cfg");
    QTE_BoundedCopy(config.m_szGameName, sizeof(config.m_szGameName), "Half-Life");
    QTE_BoundedCopy(config.m_szConfigPath, sizeof(config.m_szConfigPath), "configs/halflife.cfg");
    // The file-name buffer and the pointer array live on this stack frame, so the record's FGD
    // list is valid only until WriteGameConfig returns, which covers the write.
    char fgd[] = "m2.fgd";
    char* fgdFiles[] = {fgd};
    config.m_iFGDCount = 1;
    config.m_pszFGDFiles = fgdFiles;
    config.m_uidRenderEngine = RENDER_PLUGIN_UID;
    config.m_uidTextureLoader = TEXTURE_PLUGIN_UID;
    config.m_fDefaultTextureScale = 1.0f;
    config.m_iDefaultLightmapScale = 16;
    config.m_iGridSize = 8192;
    // The change runs after every default is set, so it can override any of them before anything
    // is written.
    if (change)
        change(config);
    const std::string previous = QTE_GetAppDirectory();
    QTE_SetAppDirectory(folder);
    QTE_UpdateConfig(&config);
    QTE_SetAppDirectory(previous);
}
} // namespace

EditorProgramFolder::EditorProgramFolder() : ProgramFolder("program", QTE_DRIVEN_EDITOR)
{
    // The build's libraries are linked rather than copied, and only files whose extension is .so
    // are taken.
    const std::filesystem::path plugins = std::string(QTE_PROGRAM_DIR) + "/plugins";
    std::filesystem::create_directories(file("plugins"));
    for (const auto& entry : std::filesystem::directory_iterator(plugins))
        if (entry.path().extension() == ".so")
            std::filesystem::create_symlink(entry.path(),
                                            file("plugins/" + entry.path().filename().string()));
    write("m2.fgd", GAME_CLASSES);
    WriteGameConfig(path());
}

void EditorProgramFolder::changeGameConfig(const std::function<void(qte_game_cfg_s&)>& change) const
{
    WriteGameConfig(path(), change);
}

std::vector<std::string> EditorProgramFolder::environment(const std::string& scenario) const
{
    // xcb makes Qt use its X11 platform, which the driver's input through the X server needs.
    return {"QT_QPA_PLATFORM=xcb", "QTE_DRIVER_SCENARIO=" + scenario, "QTE_DRIVER_REPORT=" + file(REPORT)};
}
