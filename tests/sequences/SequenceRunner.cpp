#include "tests/sequences/SequenceRunner.h"

#include "brgui/HostBinding.h"
#include "core/EditorOptions.h"
#include "core/PromptService.h"
#include "core/common/BoundedCopy.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/FGDLoader.h"
#include "document/GameConfig.h"
#include "document/HistoryTracker.h"
#include "document/MapFace.h"
#include "document/ObjectAction.h"
#include "document/ObjectGroup.h"
#include "persistence/TqmFormat.h"
#include "plugin_host/PluginServicesBinding.h"
#include "tests/support/FileContents.h"
#include "tests/support/RealShapeLevel.h"
#include "tests/support/TqmChunks.h"
#include "tests/ui/MapModifiedMark.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/OneColourTexturePack.h"
#include "tests/ui/ProgramMapPlugins.h"
#include "ui/KeyStateFilter.h"
#include "ui/QteGameSelectionForm.h"
#include "ui/QteHollowThicknessDialog.h"
#include "ui/QteObjectPropsWnd.h"
#include "ui/QteProgressForm.h"
#include "ui/QteReplaceTextureForm.h"
#include "ui/QteScaleForm.h"
#include "ui/QteScriptEditor.h"
#include "ui/QteTerrainEditor.h"
#include "ui/QteTextureApplication.h"
#include "ui/QteTexturesBrowser.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

namespace
{
// The first game's classes; the second game's lack the wall, the door, the light and the player start,
// as a compiler-only FGD does.
constexpr const char* FULL_CLASSES =
    "@SolidClass = worldspawn : \"World\" [ wad(string) : \"WAD\" ]\n"
    "@SolidClass = func_wall : \"Wall\" [ targetname(target_source) : \"Name\" rendermode(integer) : "
    "\"Render mode\" : 0 ]\n"
    "@SolidClass = func_door : \"Door\" [ targetname(target_source) : \"Name\" speed(integer) : \"Speed\" : "
    "100 ]\n"
    "@SolidClass = func_detail : \"Detail\" []\n"
    "@PointClass size(-8 -8 -8, 8 8 8) = light : \"Light\" [ targetname(target_source) : \"Name\" "
    "_light(color255) : \"Brightness\" : \"255 255 128 200\" ]\n"
    "@PointClass size(-16 -16 -36, 16 16 36) = info_player_start : \"Start\" [ angle(integer) : \"Angle\" "
    "]\n";
constexpr const char* COMPILER_CLASSES =
    "@SolidClass = worldspawn : \"World\" [ wad(string) : \"WAD\" ]\n"
    "@SolidClass = func_detail : \"Detail\" []\n"
    "@PointClass size(-8 -8 -8, 8 8 8) = info_texlights : \"Texture lights\" []\n";

// What AddressSanitizer and UndefinedBehaviorSanitizer in an unoptimised build cost: the same 193 commands
// of eight sequences took 30.8 s of processor time there and 2.17 s in an optimised build without them
// (14.2 times; 11 to 18 times by command, the slowest 1.6 s and 0.12 s). A build either unoptimised or
// sanitized takes the whole factor.
constexpr double SANITIZED_DEBUG_FACTOR = 14.0;

// The first history state a sequence may undo back to is at most this many entries away.
constexpr int HISTORY_STEPS_LIMIT = 400;

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Number(double value)
{
    char text[32];
    snprintf(text, sizeof(text), "%.2f", value);
    return text;
}

// A face's number as the object lines show it, to three places: a value that rounds to zero shows as 0,
// whichever side of it the arithmetic of a paste left it.
double Shown(float value)
{
    const double rounded = std::round(value * 1000.0) / 1000.0;
    return rounded == 0.0 ? 0.0 : rounded;
}

constexpr const char* CHUNK_NAMES[] = {"faces",
                                       "brushes",
                                       "points",
                                       "groups",
                                       "entities",
                                       "keys",
                                       "",
                                       "",
                                       "map information",
                                       "terrain brushes",
                                       "terrain vertices",
                                       "terrain texture coordinates",
                                       "terrain indices",
                                       "terrain normals",
                                       "terrain faces",
                                       "colours"};
} // namespace

// Empty when equal; otherwise the sizes and the first chunk that differs.
std::string ChunkDifference(const std::string& seen, const std::string& expected)
{
    if (seen == expected)
        return "";
    std::string chunks;
    for (int chunk = 0; chunk < static_cast<int>(std::size(CHUNK_NAMES)); ++chunk)
    {
        const auto [at, size] = TqmChunkOf(seen, chunk);
        const auto [expectedAt, expectedSize] = TqmChunkOf(expected, chunk);
        if (seen.compare(at, size, expected, expectedAt, expectedSize) != 0)
        {
            int32_t offset = 0;
            while (offset < size && offset < expectedSize &&
                   seen[at + offset] == expected[expectedAt + offset])
                ++offset;
            chunks = std::string(" in the ") + CHUNK_NAMES[chunk] + " at byte " + std::to_string(offset);
            break;
        }
    }
    return std::to_string(seen.size()) + " bytes instead of " + std::to_string(expected.size()) + chunks;
}

namespace
{
// The words of an object line, brackets apart from what they hold.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : line)
    {
        const bool bracket = c == '(' || c == ')' || c == '[' || c == ']';
        if (c == ' ' || bracket)
        {
            if (!word.empty())
                words.push_back(word);
            word.clear();
            if (bracket)
                words.emplace_back(1, c);
        }
        else
            word += c;
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

bool Number(const std::string& word, double& value)
{
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return !word.empty() && end == word.c_str() + word.size();
}

// One unit in the last printed place of the number as the word shows it (a hundredth for "12.34", a
// thousandth for "0.707"), a hair over it so that the printing's own rounding stays within.
double LastPlace(const std::string& word)
{
    const size_t point = word.find('.');
    const int places = point == std::string::npos ? 0 : static_cast<int>(word.size() - point - 1);
    return std::pow(10.0, -places) * 1.001;
}

bool Alike(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    const std::vector<std::string> first = Words(a);
    const std::vector<std::string> second = Words(b);
    if (first.size() != second.size())
        return false;
    for (size_t i = 0; i < first.size(); ++i)
    {
        double x = 0.0;
        double y = 0.0;
        if (first[i] != second[i] &&
            !(Number(first[i], x) && Number(second[i], y) &&
              std::fabs(x - y) <= std::min(LastPlace(first[i]), LastPlace(second[i]))))
            return false;
    }
    return true;
}
} // namespace

ObjectsApart Apart(const std::vector<std::string>& before, const std::vector<std::string>& after)
{
    // Both lists are sorted: the lines without an equal one are few, and only they are paired by likeness.
    std::vector<std::string> went;
    std::vector<std::string> came;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(went));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(came));
    ObjectsApart apart;
    for (const std::string& line : went)
    {
        const auto like = std::find_if(came.begin(), came.end(),
                                       [&line](const std::string& other) { return Alike(line, other); });
        if (like != came.end())
            came.erase(like);
        else if (apart.went.empty())
            apart.went = line;
    }
    if (!came.empty())
        apart.came = came.front();
    return apart;
}

namespace
{
bool SanitizedBuild()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

bool OptimisedBuild()
{
#if defined(__OPTIMIZE__)
    return true;
#else
    return false;
#endif
}
} // namespace

CommandTime CommandTime::Now()
{
    timespec processor{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &processor);
    return {std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(),
            processor.tv_sec + processor.tv_nsec * 1e-9};
}

CommandTime& CommandTime::operator+=(const CommandTime& other)
{
    wall += other.wall;
    processor += other.processor;
    return *this;
}

double CommandSecondsBound()
{
    return OptimisedBuild() && !SanitizedBuild() ? 1.0 : SANITIZED_DEBUG_FACTOR;
}

SequenceRunner::SequenceRunner() : MapInMainWindow(FULL_CLASSES)
{
    // Both games take their textures from the WAD3 pack, which the plug-in gives to every configuration.
    QTE_InstallPluginServices();
    WriteOneColourTexturePack(app.dir(), "*");
    g_GameConfigs[0]->m_uidTextureLoader = WAD3_PLUGIN_UID;
    LoadProgramMapPlugins(app.dir().path());
    // As the editor does at its start: a key's release reaches the table of held keys wherever it goes, so
    // a Shift held through a drag into a view is let go.
    QTE_InstallKeyStateFilter();
    m_pTerrainEditor = std::make_unique<TQteTerrainEditor>(window.get());
    m_pHollowDialog = std::make_unique<TQteHollowThicknessDialog>(window.get());
    m_pPropsWindow = std::make_unique<TQteObjectPropsWnd>(window.get());
    m_pTexturesBrowser = std::make_unique<TQteTexturesBrowser>(nullptr);
    m_pProgress = std::make_unique<TQteProgressForm>(window.get());
    m_pReplaceWindow = std::make_unique<TQteReplaceTextureForm>(window.get());
    m_pScaleWindow = std::make_unique<TQteScaleForm>(window.get());
    m_pFaceWindow = std::make_unique<TQteTextureApplication>(window.get());
    m_pScriptEditor = std::make_unique<TQteScriptEditor>(window.get());
    // The fixture's map holds the only game; the second joins once it is gone.
    CloseEveryMap();
    AddGames();
    m_WorkFile = app.dir().file("work.tqm");
    AddCommands();
    for (const QWidget* shown : QApplication::topLevelWidgets())
        if (shown->isVisible())
            m_StartWindows.insert(shown);
}

SequenceRunner::~SequenceRunner()
{
    CloseEveryMap();
    EditorOptions.m_bTextureLock = m_bTextureLock;
    EditorOptions.m_bIgnoreGroups = m_bIgnoreGroups;
    FreeTexturePackPictures(*window);
    m_pTexturesBrowser.reset();
    m_pScriptEditor.reset();
    m_pFaceWindow.reset();
    m_pProgress.reset();
    m_pScaleWindow.reset();
    m_pReplaceWindow.reset();
    BrGuiShutdown();
    QTE_UninstallPluginServices();
    m_pPropsWindow.reset();
    m_pHollowDialog.reset();
    m_pTerrainEditor.reset();
}

void SequenceRunner::AddGames()
{
    // Tying to an entity makes the game's default brush class; without one the properties window asks.
    QTE_BoundedCopy(g_GameConfigs[0]->m_szDefaultBrushEntity,
                    sizeof(g_GameConfigs[0]->m_szDefaultBrushEntity), "func_wall");
    qte_game_cfg_s* compiler = AddGame("Compiler-only");
    QTE_BoundedCopy(compiler->m_szDefaultBrushEntity, sizeof(compiler->m_szDefaultBrushEntity),
                    "func_detail");
    compiler->m_uidTextureLoader = WAD3_PLUGIN_UID;
    app.dir().write("compiler.fgd", COMPILER_CLASSES);
    compiler->m_pszFGDFiles = static_cast<char**>(calloc(1, sizeof(char*)));
    compiler->m_pszFGDFiles[0] = strdup(app.dir().file("compiler.fgd").c_str());
    compiler->m_iFGDCount = 1;
}

void SequenceRunner::ChooseGameWhenAsked(int game)
{
    WhenModalShown(
        [game](QWidget* modal)
        {
            auto* form = dynamic_cast<TQteGameSelectionForm*>(modal);
            if (!form)
                return;
            QListWidget* games = form->lsbGames;
            QTest::mouseClick(games->viewport(), Qt::LeftButton, {},
                              games->visualItemRect(games->item(game)).center());
            QTest::mouseClick(form->btOk, Qt::LeftButton);
        });
}

TQteDocumentWindow* SequenceRunner::NewMapOf(int game)
{
    ChooseGameWhenAsked(game);
    TQteDocumentWindow* shown = window->miCreateNewClick();
    BecomeCurrent(shown);
    return shown;
}

TQteDocumentWindow* SequenceRunner::OpenMapOf(const std::string& path, int game)
{
    ChooseGameWhenAsked(game);
    prompts.openPaths = {path};
    Trigger("miOpen");
    BecomeCurrent(window->ActiveDocumentWindow());
    return map;
}

// The fixture's helpers act on `map`: the shown map's views get the fixture's zoom, grid and selection
// tool.
void SequenceRunner::BecomeCurrent(TQteDocumentWindow* shown)
{
    map = shown;
    if (map)
        PrepareMap();
}

void SequenceRunner::CloseEveryMap()
{
    for (int left = 16; left > 0 && !window->DocumentWindows().empty(); --left)
    {
        prompts.answers.clear();
        prompts.answers.push_back(QTE_PromptService::ANSWER_NO);
        window->miCloseCurrentDocClick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    prompts.answers.clear();
    map = nullptr;
    cursor.widget = nullptr;
}

void SequenceRunner::MakeSmallMap(const std::string& path)
{
    NewMapOf(0);
    const auto brushEntity =
        [this](std::initializer_list<Vector> corners, const char* className, const char* name)
    {
        QTE_Document& document = Document();
        document.ClearSelection();
        for (const Vector& corner : corners)
        {
            ClickButton("btNewBrush");
            Drag(VIEW_XY, corner, corner + Vector(32, 32, 0));
            Key(Qt::Key_Return);
            ClickButton("btSelectionTool");
        }
        bool first = true;
        for (const Vector& corner : corners)
        {
            ClickAt(corner + Vector(0, 16, 0), !first);
            first = false;
        }
        const uint32_t entities = document.m_Entities.count;
        document.TurnSelectionToBrushEntity(document.m_pFGDLoader->FindClass(className));
        if (document.m_Entities.count == entities)
            throw std::runtime_error(std::string("the start map's ") + className + " was not made");
        QTE_Entity* entity = document.m_Entities[document.m_Entities.count - 1];
        entity->SetKeyValue(entity->FindKey("targetname"), name);
        Key(Qt::Key_Escape);
    };
    brushEntity({Vector(-128, 64, 0)}, "func_wall", "wall_a");
    brushEntity({Vector(-64, 64, 0), Vector(-64, 0, 0)}, "func_door", "door_b");
    PointEntity("light", Vector(0, 80, 16), "_light", "10 20 30 40");
    PointEntity("info_player_start", Vector(64, 80, 36), "angle", "90");
    for (const Vector& corner : {Vector(-128, -96, 0), Vector(-64, -96, 0), Vector(32, -96, 0)})
    {
        ClickButton("btNewBrush");
        Drag(VIEW_XY, corner, corner + Vector(32, 32, 0));
        Key(Qt::Key_Return);
        ClickButton("btSelectionTool");
    }
    ClickAt(Vector(-128, -80, 0), false);
    ClickAt(Vector(-64, -80, 0), true);
    Trigger("miMergeToGroup");
    Key(Qt::Key_Escape);
    ValueScope<int> resolution(EditorOptions.m_iDefTerrainBrushResoulution, 4);
    ClickButton("btTerrainTool");
    Drag(VIEW_XY, Vector(128, -96, 0), Vector(256, 32, 0));
    QApplication::setActiveWindow(window.get());
    Key(Qt::Key_Return);
    ClickButton("btSelectionTool");
    SaveMapAs(*window, prompts, path);
    CloseEveryMap();
}

void SequenceRunner::MakeRealShapeMap(const std::string& path)
{
    const std::string text = app.dir().file("real.map");
    WriteFile(text, RealShapeMapText(RealShapeStartSlice()));
    ChooseGameWhenAsked(0);
    prompts.openPaths = {text};
    if (QAction* item = MenuItemNamed(window->miImport, "Half-Life v.220 Map ( *.map )"))
        item->trigger();
    BecomeCurrent(window->ActiveDocumentWindow());
    SaveMapAs(*window, prompts, path);
    CloseEveryMap();
}

const std::string& SequenceRunner::StartFile(StartMap start)
{
    auto found = m_StartFiles.find(start);
    if (found != m_StartFiles.end())
        return found->second;
    const std::string path = app.dir().file(start == SMALL_MAP ? "start-small.tqm" : "start-real.tqm");
    if (start == SMALL_MAP)
        MakeSmallMap(path);
    else
        MakeRealShapeMap(path);
    return m_StartFiles[start] = path;
}

std::string SequenceRunner::Saved()
{
    const std::string path = app.dir().file("probe" + std::to_string(++m_iSaved % 2) + ".tqm");
    if (Document().ExportToFile(path.c_str(), nullptr))
        return Comparable(ReadWholeFile(path));
    if (m_Unsaved.empty())
        m_Unsaved = "the map could not be saved to " + path;
    // Bytes not written are no state: they compare equal to none.
    return "(not saved " + std::to_string(m_iSaved) + ")";
}

std::string SequenceRunner::Comparable(std::string bytes) const
{
    // The colours a deletion's undo gives back are a known finding of their own ("colours").
    for (int chunk : {int(TQM_CHUNK_MAP_INFO), int(TQM_CHUNK_COLOURS)})
    {
        if (chunk == TQM_CHUNK_COLOURS && !Skipped("colours"))
            continue;
        const auto [offset, size] = TqmChunkOf(bytes, chunk);
        std::fill(bytes.begin() + offset, bytes.begin() + offset + size, '\0');
    }
    return bytes;
}

std::vector<QTE_SelectableObject*> SequenceRunner::LevelObjects() const
{
    std::vector<QTE_SelectableObject*> objects;
    for (QTE_SelectableObject* object : Document().m_Objects)
    {
        const int kind = object->Classify();
        if (kind == SO_BRUSH ||
            (kind == SO_ENTITY && static_cast<QTE_Entity*>(object)->m_Objects.count == 0 &&
             object != Document().m_pWorldspawn))
            objects.push_back(object);
    }
    for (QTE_SelectableObject* terrain : Document().m_TerrainBrushes)
        objects.push_back(terrain);
    return objects;
}

std::vector<QTE_SelectableObject*> SequenceRunner::Newest(bool terrainOnly) const
{
    std::vector<QTE_SelectableObject*> objects = LevelObjects();
    if (terrainOnly)
        std::erase_if(objects,
                      [](QTE_SelectableObject* object) { return object->Classify() != SO_TERRAIN_BRUSH; });
    // Ids grow as objects are made; an undone deletion gives an object its id back.
    std::sort(objects.begin(), objects.end(),
              [](QTE_SelectableObject* a, QTE_SelectableObject* b)
              { return a->m_iObjectId > b->m_iObjectId; });
    return objects;
}

QTE_SelectableObject* SequenceRunner::ChosenObject(int argument) const
{
    const std::vector<QTE_SelectableObject*> objects = argument < AIMED ? LevelObjects() : Newest(false);
    if (objects.empty())
        return nullptr;
    if (argument < AIMED)
        return objects[argument % objects.size()];
    return objects[std::min<size_t>((argument - AIMED) % 4, objects.size() - 1)];
}

Vector SequenceRunner::PlaceFor(int argument, float width, float depth) const
{
    const QTE_SelectableObject* object = argument < AIMED ? nullptr : ChosenObject(argument);
    if (!object)
        return Vector(-512 + (argument % 16) * 64, -512 + (argument / 16 % 16) * 64, 0);
    const BBox& box = object->m_Bounds;
    // On the grid's smallest common step, as the views snap.
    const auto snapped = [](float value) { return std::round(value / 16) * 16; };
    const float middleX = snapped((box.mins.x + box.maxs.x) / 2);
    const float middleY = snapped((box.mins.y + box.maxs.y) / 2);
    switch ((argument - AIMED) / 4 % 4)
    {
    case 0:
        return Vector(snapped(box.maxs.x), snapped(box.mins.y), 0);
    case 1:
        return Vector(snapped(box.mins.x), snapped(box.maxs.y), 0);
    case 2:
        return Vector(snapped(box.mins.x - width / 2), middleY - snapped(depth / 2), 0);
    default:
        return Vector(middleX - snapped(width / 2), snapped(box.mins.y - depth / 2), 0);
    }
}

Vector SequenceRunner::PickPoint(QTE_SelectableObject* object)
{
    const BBox& box = object->m_Bounds;
    const Vector middle = (box.mins + box.maxs) * 0.5f;
    if (object->Classify() == SO_ENTITY)
        return middle;
    return Vector(box.mins.x, middle.y, 0);
}

void SequenceRunner::LookAt(const Vector& world, int view)
{
    QTE_Viewport& shown = View(view);
    shown.m_fPanX = std::round(world[shown.m_iAxisX]) - Panel(view).width() / 2.0f / shown.m_fZoom;
    shown.m_fPanY = std::round(world[shown.m_iAxisY]) + Panel(view).height() / 2.0f / shown.m_fZoom;
}

void SequenceRunner::ClickAt(const Vector& world, bool adding)
{
    LookAt(world);
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    if (adding)
        QTest::keyPress(focus, Qt::Key_Control, Qt::ControlModifier);
    Click(VIEW_XY, world);
    if (adding)
    {
        focus = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyRelease(focus, Qt::Key_Control);
    }
}

bool SequenceRunner::HasSelection() const
{
    return Document().m_Selection.count > 0;
}

BBox SequenceRunner::SelectionBox() const
{
    BBox box = Document().m_Selection[0]->m_Bounds;
    for (QTE_SelectableObject* object : Document().m_Selection)
        for (int axis = 0; axis < 3; ++axis)
        {
            box.mins[axis] = std::min(box.mins[axis], object->m_Bounds.mins[axis]);
            box.maxs[axis] = std::max(box.maxs[axis], object->m_Bounds.maxs[axis]);
        }
    return box;
}

std::vector<std::string> SequenceRunner::EntityKeys(QTE_Document& document, bool selectedOnly,
                                                    bool brushCounts,
                                                    const std::set<const QTE_SelectableObject*>& parting)
{
    std::vector<std::string> entities;
    for (QTE_SelectableObject* object : document.m_Entities)
    {
        auto* entity = static_cast<QTE_Entity*>(object);
        if (entity == document.m_pWorldspawn)
            continue;
        bool selected = entity->m_bSelected;
        for (QTE_SelectableObject* member : entity->m_Objects)
            selected = selected || member->m_bSelected;
        if (selectedOnly && !selected)
            continue;
        std::vector<std::string> keys;
        bool classKept = false;
        for (const qteObjectKeyValue_s& key : entity->m_Keys)
        {
            keys.push_back(std::string(key.key) + "=" + key.value);
            classKept = classKept || strcmp(key.key, "classname") == 0;
        }
        // The class name is a key of the entity whether the entity holds it as a key or as its class.
        if (!classKept)
            keys.push_back(std::string("classname=") + entity->m_szClassName);
        std::sort(keys.begin(), keys.end());
        std::string line;
        for (const std::string& key : keys)
            line += key + " ";
        if (!brushCounts)
        {
            entities.push_back(line);
            continue;
        }
        const auto leaving = static_cast<uint32_t>(
            std::count_if(entity->m_Objects.begin(), entity->m_Objects.end(),
                          [&parting](QTE_SelectableObject* member) { return parting.count(member) > 0; }));
        // Part of an entity's brushes come back as an entity of their own with the same class and keys,
        // as the clipboard carries them; all of them come back as the one entity.
        if (leaving > 0 && leaving < entity->m_Objects.count)
        {
            entities.push_back(line + "brushes=" + std::to_string(leaving));
            entities.push_back(line + "brushes=" + std::to_string(entity->m_Objects.count - leaving));
        }
        else
            entities.push_back(line + "brushes=" + std::to_string(entity->m_Objects.count));
    }
    std::sort(entities.begin(), entities.end());
    return entities;
}

std::vector<std::string> SequenceRunner::CopyEntities()
{
    const std::vector<std::string> selected =
        Unclocked([this] { return EntityKeys(Document(), true, false); });
    Trigger("miCopy");
    return ClipboardText() != m_ClipboardText ? selected : m_ClipboardEntities;
}

std::string SequenceRunner::ClipboardText()
{
    return QApplication::clipboard()->text().toStdString();
}

namespace
{
// A brush or an entity as a group's line names it: a brush by the middle of its box, an entity by its class.
std::string MemberText(QTE_SelectableObject* member)
{
    if (member->Classify() == SO_ENTITY)
        return std::string("entity ") + static_cast<QTE_Entity*>(member)->m_szClassName;
    const BBox& box = member->m_Bounds;
    char text[96];
    snprintf(text, sizeof(text), "brush at %.2f %.2f %.2f", Shown((box.mins.x + box.maxs.x) / 2),
             Shown((box.mins.y + box.maxs.y) / 2), Shown((box.mins.z + box.maxs.z) / 2));
    return text;
}

// A group as the map holds it, or as a cut and a paste leave it: its brushes and entities, the groups it
// holds, the group it stands in. Terrain is not among its members: it never goes to the clipboard, so a cut
// leaves it in its group while the rest of the group comes back in a new one.
struct GroupShape
{
    std::vector<std::string> objects;
    std::vector<const GroupShape*> groups;
    const GroupShape* parent = nullptr;
};

// Whether the group holds a brush or an entity, itself or in a group it holds: one that does not shows and
// selects nothing.
bool HoldsObjects(const GroupShape* group)
{
    return !group->objects.empty() || std::any_of(group->groups.begin(), group->groups.end(), HoldsObjects);
}

// The members of a group, a group by its own members however deep, sorted, each in brackets after a space.
std::string GroupMembers(const GroupShape& group)
{
    std::vector<std::string> members;
    for (const std::string& object : group.objects)
        members.push_back("(" + object + ")");
    for (const GroupShape* inner : group.groups)
        if (HoldsObjects(inner))
            members.push_back("(group of" + GroupMembers(*inner) + ")");
    std::sort(members.begin(), members.end());
    std::string text;
    for (const std::string& member : members)
        text += " " + member;
    return text;
}

// A group, the groups it stands in up to the top, and its members.
std::string GroupLine(const GroupShape& group)
{
    std::string line = "group ";
    for (const GroupShape* parent = group.parent; parent; parent = parent->parent)
        line += "in (group of" + GroupMembers(*parent) + ") ";
    if (!group.parent)
        line += "at the top ";
    return line + "of" + GroupMembers(group);
}

QTE_ObjectGroup* ParentGroup(const QTE_SelectableObject* object)
{
    QTE_ObjectGroup* parent = object->m_pParentGroup;
    return parent && parent->Classify() == SO_OBJECT_GROUP ? parent : nullptr;
}

// The lines of the groups holding objects, after the carried objects are cut and pasted back. The clipboard
// carries the groups the carried objects stand in themselves: each comes back holding the carried ones, in
// the copy of its own group when that is carried too, else at the top, and the rest stays in the old group.
// A brush entity that parts with some of its brushes comes back, with them, as a new entity in the group's
// copy when there is one; with all of them, the old entity is gone.
std::vector<std::string> GroupLines(QTE_Document& document,
                                    const std::set<const QTE_SelectableObject*>& carried,
                                    const std::set<const QTE_SelectableObject*>& parting)
{
    std::set<const QTE_ObjectGroup*> copied;
    for (const QTE_SelectableObject* object : carried)
        if (QTE_ObjectGroup* group = ParentGroup(object))
            copied.insert(group);
    std::map<const QTE_ObjectGroup*, GroupShape> kept;
    std::map<const QTE_ObjectGroup*, GroupShape> pasted;
    for (QTE_ObjectGroup* group : document.m_Groups)
        if (group->Classify() == SO_OBJECT_GROUP)
        {
            kept[group];
            if (copied.count(group))
                pasted[group];
        }
    for (auto& [group, shape] : kept)
    {
        GroupShape* copy = copied.count(group) ? &pasted[group] : nullptr;
        if (QTE_ObjectGroup* parent = ParentGroup(group))
        {
            shape.parent = &kept[parent];
            if (copy && copied.count(parent))
                copy->parent = &pasted[parent];
        }
        for (QTE_SelectableObject* member : group->m_Objects)
        {
            const int kind = member->Classify();
            if (kind == SO_TERRAIN_BRUSH)
                continue;
            if (kind == SO_OBJECT_GROUP)
            {
                auto* inner = static_cast<QTE_ObjectGroup*>(member);
                shape.groups.push_back(&kept[inner]);
                if (copy && copied.count(inner))
                    copy->groups.push_back(&pasted[inner]);
                continue;
            }
            const std::string text = MemberText(member);
            if (carried.count(member))
            {
                copy->objects.push_back(text);
                continue;
            }
            uint32_t leaving = 0;
            uint32_t brushes = 0;
            if (kind == SO_ENTITY)
                for (QTE_SelectableObject* brush : static_cast<QTE_ObjectGroup*>(member)->m_Objects)
                {
                    ++brushes;
                    leaving += parting.count(brush);
                }
            if (leaving < brushes || leaving == 0)
                shape.objects.push_back(text);
            if (leaving > 0 && copy)
                copy->objects.push_back(text);
        }
    }
    std::vector<std::string> lines;
    for (const auto* shapes : {&kept, &pasted})
        for (const auto& [group, shape] : *shapes)
            if (HoldsObjects(&shape))
                lines.push_back(GroupLine(shape));
    return lines;
}
} // namespace

std::vector<std::string> SequenceRunner::Objects(QTE_Document& document,
                                                 const std::set<const QTE_SelectableObject*>& carried,
                                                 const std::set<const QTE_SelectableObject*>& parting) const
{
    std::vector<std::string> objects = EntityKeys(document, false, true, parting);
    for (QTE_SelectableObject* object : document.m_Objects)
    {
        if (object->Classify() != SO_BRUSH)
            continue;
        auto* brush = static_cast<QTE_BrushObject*>(object);
        std::vector<std::string> faces;
        for (const QTE_MapFace* face : brush->m_Faces)
        {
            char text[512];
            const Plane& p = face->m_Plane;
            const qte_face_texinfo_s& tex = face->m_TexInfo;
            // The plane where the face is, its polygon's middle, rather than its distance from the origin:
            // a plane written as three whole-number points, each within a thousandth of it, may turn by
            // far less than the normal's shown places and still move that distance by a tenth.
            Vector middle(0, 0, 0);
            for (int32_t v = 0; v < face->m_iVertexCount; ++v)
                middle = middle + face->m_pVertices[v];
            if (face->m_iVertexCount > 0)
                middle = middle * (1.0f / static_cast<float>(face->m_iVertexCount));
            snprintf(
                text, sizeof(text),
                "(%.3f %.3f %.3f at %.2f %.2f %.2f %s [%.3f %.3f %.3f %.2f] [%.3f %.3f %.3f %.2f] %.3f %.3f)",
                Shown(p.normal.x), Shown(p.normal.y), Shown(p.normal.z), Shown(middle.x), Shown(middle.y),
                Shown(middle.z), tex.name, Shown(tex.uAxis.x), Shown(tex.uAxis.y), Shown(tex.uAxis.z),
                Shown(tex.uShift), Shown(tex.vAxis.x), Shown(tex.vAxis.y), Shown(tex.vAxis.z),
                Shown(tex.vShift), Shown(tex.uScale), Shown(tex.vScale));
            faces.push_back(text);
        }
        std::sort(faces.begin(), faces.end());
        std::string line = "brush";
        QTE_ObjectGroup* group = brush->m_pParentGroup;
        if (group && group->Classify() == SO_ENTITY)
            line += std::string(" of ") + static_cast<QTE_Entity*>(group)->m_szClassName;
        else if (group)
            line += " grouped";
        for (const std::string& face : faces)
            line += " " + face;
        objects.push_back(line);
    }
    const std::vector<std::string> groups = GroupLines(document, carried, parting);
    objects.insert(objects.end(), groups.begin(), groups.end());
    objects.push_back("terrain " + std::to_string(document.m_TerrainBrushes.count));
    std::sort(objects.begin(), objects.end());
    return objects;
}

size_t SequenceRunner::UndoCount() const
{
    return Document().m_pHistory->m_UndoList.size();
}

size_t SequenceRunner::RedoCount() const
{
    return Document().m_pHistory->m_RedoList.size();
}

HistoryRows HistoryRows::AfterClickOn(size_t row) const
{
    HistoryRows after = *this;
    if (row < done.size())
    {
        for (size_t i = done.size(); i > row; --i)
            after.undone.push_back(done[i - 1]);
        after.done.resize(row);
    }
    else if (row > done.size() && row <= done.size() + undone.size())
    {
        const size_t kept = row - done.size() - 1;
        for (size_t i = undone.size(); i > kept; --i)
            after.done.push_back(undone[i - 1]);
        after.undone.resize(kept);
    }
    return after;
}

std::string HistoryRows::Text() const
{
    std::string text = "[";
    for (const std::string& entry : done)
        text += entry + (&entry == &done.back() ? "" : ", ");
    text += " | ";
    for (const std::string& entry : undone)
        text += entry + (&entry == &undone.back() ? "" : ", ");
    return text + "]";
}

HistoryRows SequenceRunner::ShownHistory() const
{
    HistoryRows rows;
    bool belowSeparator = false;
    const QListWidget* list = window->lbHistoryActionList;
    for (int i = 0; i < list->count(); ++i)
    {
        const QListWidgetItem* item = list->item(i);
        if (item->data(Qt::UserRole).toInt() == QTE_HistoryTracker::SEPARATOR_DATA)
            belowSeparator = true;
        else
            (belowSeparator ? rows.undone : rows.done).push_back(item->text().toStdString());
    }
    return rows;
}

std::string SequenceRunner::HistoryApart(const HistoryRows& before, size_t row, const char* move) const
{
    // An entry keeps its name on either side of the separator: a step is named by its first action.
    const HistoryRows expected = before.AfterClickOn(row);
    const HistoryRows shown = ShownHistory();
    if (shown.done == expected.done && shown.undone == expected.undone)
        return "";
    return std::string(move) + " on the history list " + before.Text() + " left " + shown.Text() +
           " instead of " + expected.Text();
}

std::string SequenceRunner::HistoryKey(bool redoing)
{
    const HistoryRows before = ShownHistory();
    Key(redoing ? Qt::Key_Y : Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Z reaches the newest entry, Ctrl+Y the last row, the next to redo; with none, the separator.
    const size_t separator = before.done.size();
    const size_t row = redoing ? separator + before.undone.size() : separator - (separator > 0);
    return HistoryApart(before, row, redoing ? "Ctrl+Y" : "Ctrl+Z");
}

void SequenceRunner::Note(const std::string& kind, const std::string& detail)
{
    if (m_Found.kind.empty() && !detail.empty() && !Skipped(kind))
        m_Found = {kind, 0, detail};
}

void SequenceRunner::Unable(const std::string& reason)
{
    if (m_Unable.empty())
        m_Unable = reason;
}

std::string SequenceRunner::CloseOpenWindows()
{
    // The face window left open makes the tool buttons refuse and the clicks pick faces; the properties
    // window a tie leaves open takes keys; the textures browser keeps its mark.
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (shown->isVisible() && !m_StartWindows.count(shown))
            shown->close();
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(window.get());
    for (const QWidget* shown : QApplication::topLevelWidgets())
        if (shown->isVisible() && !m_StartWindows.count(shown))
            return "the window \"" + shown->windowTitle().toStdString() + "\" (" +
                   shown->metaObject()->className() + ") did not close";
    return "";
}

void SequenceRunner::CountUse(const SequenceStep& step, bool faceWindowShown, bool selected,
                              size_t undoBefore, size_t redoBefore)
{
    // Commands that do not edit the map, or edit another one: they act unless they say otherwise.
    static const std::set<std::string> notEditing = {
        "select", "add",  "escape", "copy", "save", "saveas",     "reopen",    "export",  "grid",
        "toggle", "hide", "jump",   "undo", "redo", "pasteother", "pasteopen", "cutpaste"};
    std::string reason = m_Unable;
    const bool moved = m_bMapChanged || !MapStepsSince(undoBefore).empty() || UndoCount() < undoBefore ||
                       RedoCount() != redoBefore;
    if (reason.empty() && !notEditing.count(step.command) && !moved)
        reason = selected ? "the map did not change" : "the map did not change, nothing selected";
    if (!reason.empty() && faceWindowShown)
        reason += " (the face window shown)";
    CommandUses& counted = uses[step.command];
    ++counted.uses;
    if (reason.empty())
        ++counted.acted;
    else
        ++counted.unable[reason];
}

std::string SequenceRunner::UsesText() const
{
    std::vector<std::pair<double, std::string>> lines;
    for (const auto& [name, counted] : uses)
    {
        std::string line = "  " + name + ": acted in " + std::to_string(counted.acted) + " of " +
                           std::to_string(counted.uses);
        std::vector<std::pair<int, std::string>> reasons;
        for (const auto& [reason, count] : counted.unable)
            reasons.emplace_back(-count, reason);
        std::sort(reasons.begin(), reasons.end());
        for (const auto& [count, reason] : reasons)
            line += (&reason == &reasons.front().second ? "; not: " : ", ") + reason + " " +
                    std::to_string(-count);
        lines.emplace_back(static_cast<double>(counted.acted) / counted.uses, line);
    }
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const auto& [share, line] : lines)
        text += line + "\n";
    return text;
}

QTE_SelectableObject*
SequenceRunner::ChosenAmong(int argument, const std::function<bool(QTE_SelectableObject*)>& fits) const
{
    std::vector<QTE_SelectableObject*> objects = LevelObjects();
    std::erase_if(objects, [&fits](QTE_SelectableObject* object) { return !fits(object); });
    return objects.empty() ? nullptr : objects[argument % objects.size()];
}

std::vector<std::string> SequenceRunner::Commands() const
{
    std::vector<std::string> names;
    for (const auto& [name, command] : m_Commands)
        names.push_back(name);
    return names;
}

EditingSequence SequenceRunner::Random(uint32_t seed, size_t length) const
{
    std::vector<std::string> names;
    for (const std::string& name : Commands())
        if (!skipped.count(name))
            names.push_back(name);
    // The commands that read an aimed argument: they choose an object, a place or a terrain patch by it.
    static const std::set<std::string> aiming = {"select",  "add",    "brush",  "entity",      "entityclass",
                                                 "terrain", "script", "stroke", "terrainedit", "turnentity"};
    static const std::set<std::string> choosers = {
        "carve",      "keys",       "tie",         "toworld",     "move",     "resize",   "rotate",
        "shear",      "sidemove",   "sideresize",  "siderotate",  "move3d",   "resize3d", "rotate3d",
        "clone",      "windowundo", "flip",        "delete",      "cut",      "copy",     "cutpaste",
        "pasteother", "pasteopen",  "face3d",      "vertex",      "clip",     "clipside", "hollow",
        "texture",    "face",       "vertexmerge", "vertexscale", "tieclass", "class",    "ungroup",
        "group",      "paste",      "redo",        "angles",      "replace",  "hide"};
    SequenceRandom random(seed);
    EditingSequence sequence;
    while (sequence.size() < length && !names.empty())
    {
        // Selections come often: most commands act on what is selected.
        const bool selecting = random.Below(3) == 0;
        const std::string& name = selecting ? std::string(random.Below(2) ? "select" : "add")
                                            : names[random.Below(static_cast<int>(names.size()))];
        if (skipped.count(name))
            continue;
        const int argument = random.Below(AIMED);
        // These choose an object of their own when aimed, which they need to act at all: three of four are,
        // drawn from the argument so that the other commands' draws stay those of earlier runs.
        const bool choosing = choosers.count(name) && argument % 4 != 0;
        sequence.push_back(
            {name, choosing || (aiming.count(name) && random.Below(2)) ? AIMED + argument : argument});
    }
    return sequence;
}

std::string SequenceRunner::MapStepsSince(size_t undoBefore) const
{
    // A step is a group of actions under its first one's name; it changes the map when any of them does
    // (a turn of a selection holds an action for each object, some of which may stay as they were).
    std::string names;
    const std::vector<QTE_ObjectAction*>& undoList = Document().m_pHistory->m_UndoList;
    for (size_t first = undoBefore; first < undoList.size();)
    {
        size_t end = first + 1;
        bool changes = undoList[first]->ChangesMap();
        for (; end < undoList.size() && undoList[end]->m_iGroupId == undoList[first]->m_iGroupId; ++end)
            changes = changes || undoList[end]->ChangesMap();
        if (changes)
            names += std::string(names.empty() ? "" : ", ") + undoList[first]->Name();
        first = end;
    }
    return names;
}

std::string SequenceRunner::FlatBrush() const
{
    for (QTE_SelectableObject* object : Document().m_Objects)
    {
        if (object->Classify() != SO_BRUSH)
            continue;
        const BBox& box = object->m_Bounds;
        const size_t faces = static_cast<QTE_BrushObject*>(object)->m_Faces.count;
        // A solid has four faces at the least and reaches along every axis; a thousandth is none.
        if (faces >= 4 && box.maxs.x - box.mins.x > 1e-3f && box.maxs.y - box.mins.y > 1e-3f &&
            box.maxs.z - box.mins.z > 1e-3f)
            continue;
        char text[160];
        snprintf(text, sizeof(text),
                 "a brush of %zu faces from %.2f %.2f %.2f to %.2f %.2f %.2f holds no volume", faces,
                 box.mins.x, box.mins.y, box.mins.z, box.maxs.x, box.maxs.y, box.maxs.z);
        return text;
    }
    return "";
}

std::string SequenceRunner::FromKeptState(const std::string& saved) const
{
    const auto kept = m_States.find(UndoCount());
    if (!m_bHistoryKnown || kept == m_States.end())
        return "";
    return ChunkDifference(saved, kept->second);
}

SequenceFinding SequenceRunner::CheckOwnEntries(size_t undoBefore, const std::string& before,
                                                const std::string& after)
{
    const size_t undoAfter = UndoCount();
    // Named while they are done: undone, they are on the redo list.
    const std::string steps = MapStepsSince(undoBefore);
    // The states between the command's entries, by the undo list's length, as its undo goes through them.
    std::map<size_t, std::string> between;
    for (int left = HISTORY_STEPS_LIMIT; left > 0 && UndoCount() > undoBefore; --left)
    {
        const size_t from = UndoCount();
        const std::string apart = HistoryKey(false);
        if (!Skipped("history") && !apart.empty())
            return {"history", 0, "undoing its entries: " + apart};
        if (UndoCount() == from)
            break;
        if (UndoCount() > undoBefore)
            between[UndoCount()] = Saved();
    }
    const std::string undone = Saved();
    if (!Skipped("undo") && undone != before)
        return {"undo", 0, "undoing its entries (" + steps + ") gives " + ChunkDifference(undone, before)};
    for (int left = HISTORY_STEPS_LIMIT; left > 0 && UndoCount() < undoAfter && RedoCount() > 0; --left)
    {
        const std::string apart = HistoryKey(true);
        if (!Skipped("history") && !apart.empty())
            return {"history", 0, "redoing its entries: " + apart};
        const auto kept = between.find(UndoCount());
        const std::string& expected = UndoCount() >= undoAfter ? after
                                      : kept != between.end()  ? kept->second
                                                               : "";
        const std::string redone = Saved();
        if (!Skipped("redo") && !expected.empty() && redone != expected)
            return {"redo", 0,
                    "redoing its entries, the one to the undo list's length " + std::to_string(UndoCount()) +
                        " of " + std::to_string(undoAfter) + " gives " + ChunkDifference(redone, expected)};
    }
    // The redo comes back to where the command left the history, its bytes compared above.
    if (!Skipped("redo") && UndoCount() != undoAfter)
        return {"redo", 0,
                "redoing its entries stops at the undo list's length " + std::to_string(UndoCount()) +
                    " of " + std::to_string(undoAfter) + " with " + std::to_string(RedoCount()) +
                    " left to redo"};
    between[undoAfter] = after;
    for (const auto& [length, state] : between)
        m_States[length] = state;
    return {};
}

SequenceFinding SequenceRunner::Check(const SequenceStep& step, const std::string& before, size_t undoBefore)
{
    m_bMapChanged = false;
    if (!m_Found.kind.empty())
        return m_Found;
    const std::string flat = FlatBrush();
    if (!Skipped("flat") && !flat.empty())
        return {"flat", 0, flat};
    const std::string after = Saved();
    const bool historyMove = step.command == "undo" || step.command == "redo" || step.command == "jump";
    const size_t undoAfter = UndoCount();
    // A selection entry (Выбор, Выделение) the command made on the way is no step of its edit.
    const bool recorded = !MapStepsSince(undoBefore).empty();
    m_bMapChanged = after != before;
    if (after != before)
    {
        if (!Skipped("mark") && ShownCaption(*map).back() != '*')
            return {"mark", 0,
                    "the saved bytes changed (" + ChunkDifference(after, before) +
                        ") and the caption shows no \"*\""};
        if (!Skipped("question") && CloseQuestions(*window, prompts).empty())
            return {"question", 0, "the saved bytes changed and Закрыть asks nothing"};
        if (!historyMove && !recorded)
        {
            m_bHistoryKnown = false;
            if (!Skipped("unrecorded"))
                return {"unrecorded", 0,
                        "the saved bytes changed (" + ChunkDifference(after, before) +
                            ") and the history has no new step that changes the map"};
        }
    }
    if (historyMove)
    {
        // The sequence's own undo, redo or jump gives back the state kept when that entry was made.
        const std::string apart = FromKeptState(after);
        const std::string kind = undoAfter < undoBefore ? "undo" : "redo";
        if (!Skipped(kind) && !apart.empty())
            return {kind, 0,
                    "going to the undo list's length " + std::to_string(undoAfter) + " gives " + apart +
                        " against the state kept there"};
    }
    // A new step drops the redo list: the states it led on to are gone.
    m_States.erase(m_States.upper_bound(UndoCount() + RedoCount()), m_States.end());
    if (!historyMove && undoAfter > undoBefore)
    {
        const SequenceFinding found = CheckOwnEntries(undoBefore, before, after);
        if (!found.kind.empty())
            return found;
    }
    if (UndoCount() == 0 && RedoCount() == 0)
    {
        m_HistoryStart = Saved();
        m_bHistoryKnown = true;
        m_States = {{0, m_HistoryStart}};
    }
    return {};
}

void SequenceRunner::EditBeginsHere(const std::string& move)
{
    Unclocked(
        [this, &move]
        {
            m_StepBefore = Saved();
            m_iStepUndoBefore = UndoCount();
            const std::string apart = FromKeptState(m_StepBefore);
            if (!apart.empty())
                Note(move, "the command's own " + move + " to the undo list's length " +
                               std::to_string(m_iStepUndoBefore) + " gives " + apart +
                               " against the state kept there");
            return 0;
        });
}

void SequenceRunner::RightClickAt(const Vector& world)
{
    LookAt(world);
    MoveTo(VIEW_XY, world);
    Press(VIEW_XY, 1, Qt::RightButton);
    Release(VIEW_XY, Qt::RightButton);
    QCoreApplication::processEvents();
    if (QWidget* menu = QApplication::activePopupWidget())
        QTest::keyClick(menu, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(window.get());
}

bool SequenceRunner::TerrainToolOn(int argument, Vector& middle)
{
    const MiniVector<QTE_SelectableObject*>& terrains = Document().m_TerrainBrushes;
    if (terrains.count == 0)
        return false;
    const bool aimed = argument >= AIMED;
    const BBox box = aimed ? Newest(true).front()->m_Bounds : terrains[argument % terrains.count]->m_Bounds;
    middle = Vector((box.mins.x + box.maxs.x) / 2, (box.mins.y + box.maxs.y) / 2, 0);
    LookAt(middle);
    ClickButton("btTerrainTool");
    Click(VIEW_XY, aimed ? Vector(middle.x, box.mins.y, 0) : middle);
    return true;
}

SequenceFinding SequenceRunner::CheckWholeHistory()
{
    if (!m_bHistoryKnown || !map)
        return {};
    const size_t entries = UndoCount();
    const size_t total = entries + RedoCount();
    // Every entry undone one at a time, each state the one kept when that entry was made; then every entry
    // redone one at a time, the sequence's own undone ones too, each state the one kept for it.
    for (int left = HISTORY_STEPS_LIMIT; left > 0 && UndoCount() > 0; --left)
    {
        const size_t from = UndoCount();
        const std::string moved = HistoryKey(false);
        if (!Skipped("history") && !moved.empty())
            return {"history", 0, "undoing the whole history: " + moved};
        if (UndoCount() == from)
            break;
        const std::string apart = FromKeptState(Saved());
        if (!Skipped("undo-all") && !apart.empty())
            return {"undo-all", 0,
                    "undoing the " + std::to_string(entries) + " entries one at a time, back to the length " +
                        std::to_string(UndoCount()) + " gives " + apart};
    }
    const std::string start = Saved();
    if (!Skipped("undo-all") && start != m_HistoryStart)
        return {"undo-all", 0,
                "undoing all " + std::to_string(entries) + " entries gives " +
                    ChunkDifference(start, m_HistoryStart)};
    for (int left = HISTORY_STEPS_LIMIT; left > 0 && UndoCount() < total && RedoCount() > 0; --left)
    {
        const size_t from = UndoCount();
        const std::string moved = HistoryKey(true);
        if (!Skipped("history") && !moved.empty())
            return {"history", 0, "redoing the whole history: " + moved};
        if (UndoCount() == from)
            break;
        const std::string apart = FromKeptState(Saved());
        if (!Skipped("redo-all") && !apart.empty())
            return {"redo-all", 0,
                    "redoing the " + std::to_string(total) + " entries one at a time, on to the length " +
                        std::to_string(UndoCount()) + " gives " + apart};
    }
    if (!Skipped("redo-all") && UndoCount() != total)
        return {"redo-all", 0,
                "redoing every entry stops at " + std::to_string(UndoCount()) + " of " +
                    std::to_string(total)};
    // An empty history has nothing to undo: its check checked nothing.
    wholeHistoryChecked = total > 0;
    return {};
}

SequenceFinding SequenceRunner::Run(StartMap start, const EditingSequence& sequence)
{
    // Whichever way the run ends, nothing after it is watched.
    struct Disarming
    {
        HangWatchdog& watchdog;
        ~Disarming() { watchdog.Disarm(); }
    } disarming{m_Watchdog};
    // What comes before the first command hangs as a command does: the sequence is named for the script to
    // shrink it.
    const std::string replay =
        "QTE_SEQUENCE_REPLAY=\"" + std::to_string(start) + " " + SequenceText(sequence) + "\"";
    const double watched = CommandSecondsBound() * WAIT_FACTOR;
    m_Watchdog.Arm("making the start map of " + replay, watched);
    // Both start maps are made by the first sequence, with the editor as the run found it: a later one
    // would be made with what the sequences before left behind (a toggle, a hidden object, a list's
    // choice) and could come out otherwise, or not at all.
    StartFile(SMALL_MAP);
    StartFile(REAL_SHAPE_MAP);
    const std::string& startFile = StartFile(start);
    m_Watchdog.Arm("closing the maps of the sequence before " + replay, watched);
    const std::string open = CloseOpenWindows();
    CloseEveryMap();
    if (!open.empty())
        return {"open", 0, open};
    // What an earlier sequence copied would make this one's pastes depend on it.
    QApplication::clipboard()->clear();
    m_ClipboardText.clear();
    m_ClipboardEntities.clear();
    m_WorkFile = app.dir().file("work.tqm");
    m_Watchdog.Arm("opening the start map of " + replay, watched);
    WriteFile(m_WorkFile, ReadWholeFile(startFile));
    OpenMapOf(m_WorkFile, 0);
    if (!map)
        return {"open", 0, "the start map did not open"};
    // The select bar's toggles as the run found them, so that a sequence replayed alone does what it did
    // here; they are clicked with the map open, as the bar is disabled without one.
    if (EditorOptions.m_bTextureLock != m_bTextureLock)
        ClickButton("btTextureLock");
    if (EditorOptions.m_bIgnoreGroups != m_bIgnoreGroups)
        ClickButton("btIgnoreGroups");
    if (EditorOptions.m_bTextureLock != m_bTextureLock || EditorOptions.m_bIgnoreGroups != m_bIgnoreGroups)
        return {"open", 0, "the select bar's toggles did not come back to how the run found them"};
    m_Unsaved.clear();
    wholeHistoryChecked = false;
    m_HistoryStart = Saved();
    if (!m_Unsaved.empty())
        return {"unsaved", 0, "the start map: " + m_Unsaved};
    m_bHistoryKnown = true;
    m_States = {{0, m_HistoryStart}};
    m_Found = {};
    for (size_t i = 0; i < sequence.size(); ++i)
    {
        const SequenceStep& step = sequence[i];
        auto command = m_Commands.find(step.command);
        if (command == m_Commands.end())
            return {"unknown", i + 1, "no command " + step.command};
        m_StepBefore = Saved();
        m_iStepUndoBefore = UndoCount();
        const size_t undoBefore = UndoCount();
        const size_t redoBefore = RedoCount();
        const bool faceWindowShown = m_pFaceWindow->isVisible();
        const bool anySelected = HasSelection();
        m_SelectedEntities = EntityKeys(Document(), true, false);
        m_Unclocked = {};
        m_Unable.clear();
        const std::string where = "step " + std::to_string(i + 1) + " (" + step.command + " " +
                                  std::to_string(step.argument) + ") of " + replay;
        const double bound = CommandSecondsBound();
        m_Watchdog.Arm(where, bound * WAIT_FACTOR);
        const CommandTime begun = CommandTime::Now();
        command->second(step.argument);
        const CommandTime took = CommandTime::Now() - begun - m_Unclocked;
        m_Watchdog.Arm("the checks after " + where, bound * WAIT_FACTOR);
        if (took.processor > slowest.time.processor)
            slowest = {step.command + " " + std::to_string(step.argument), took};
        if (!map)
            return {"open", i + 1, "no map after the command"};
        // Copy, cut and the commands built on them write what was selected before them.
        if (ClipboardText() != m_ClipboardText)
        {
            m_ClipboardText = ClipboardText();
            m_ClipboardEntities = m_SelectedEntities;
        }
        SequenceFinding found = Check(step, m_StepBefore, m_iStepUndoBefore);
        CountUse(step, faceWindowShown, anySelected, undoBefore, redoBefore);
        // Every comparison after a failed save compared nothing: the failure is the finding.
        if (!m_Unsaved.empty() && !Skipped("unsaved"))
            found = {"unsaved", 0, m_Unsaved};
        if (found.kind.empty() && !Skipped("slow") &&
            (took.processor > bound || took.wall > bound * WAIT_FACTOR))
            found = {"slow", 0,
                     step.command + " took " + Number(took.processor) + " s of processor time and " +
                         Number(took.wall) + " s on the clock, over the bound of " + Number(bound) + " s (" +
                         Number(bound * WAIT_FACTOR) + " s on the clock)"};
        if (!found.kind.empty())
        {
            found.step = i + 1;
            return found;
        }
    }
    m_Watchdog.Arm("the whole history's check after " + replay, watched);
    SequenceFinding found = CheckWholeHistory();
    if (!m_Unsaved.empty() && !Skipped("unsaved"))
        found = {"unsaved", 0, "checking the whole history: " + m_Unsaved};
    found.step = sequence.size();
    return found;
}

ShrunkFinding SequenceRunner::Shrink(StartMap start, const EditingSequence& sequence,
                                     const SequenceFinding& found, double seconds)
{
    const auto begun = std::chrono::steady_clock::now();
    const auto timeLeft = [&]
    { return std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count() < seconds; };
    // The figures are the search's own: the re-runs give them back as they were.
    const TimedCommand searchSlowest = slowest;
    const std::map<std::string, CommandUses> searchUses = uses;
    ShrunkFinding shrunk{sequence, found, false};
    // A finding shows after its step: what follows is dropped first.
    const SequenceFinding first = Run(start, sequence);
    if (first.kind == found.kind)
    {
        shrunk.finding = first;
        shrunk.seenAgain = true;
    }
    shrunk.sequence.resize(std::min(sequence.size(), shrunk.finding.step));
    // Delta debugging: drop chunks, halving their size, while the finding stays.
    for (size_t chunk = std::max<size_t>(shrunk.sequence.size() / 2, 1); chunk > 0 && timeLeft(); chunk /= 2)
    {
        bool dropped = true;
        while (dropped && timeLeft())
        {
            dropped = false;
            for (size_t at = 0; at < shrunk.sequence.size() && timeLeft(); at += chunk)
            {
                EditingSequence candidate = shrunk.sequence;
                candidate.erase(candidate.begin() + at,
                                candidate.begin() + std::min(at + chunk, candidate.size()));
                const SequenceFinding again = Run(start, candidate);
                if (again.kind == found.kind)
                {
                    candidate.resize(again.step);
                    shrunk = {candidate, again, true};
                    dropped = true;
                    break;
                }
            }
        }
        if (chunk == 1)
            break;
    }
    slowest = searchSlowest;
    uses = searchUses;
    return shrunk;
}
