/*
 * Reads version-220 Half-Life map text. HlMapLoad hands WalkWithProgress to MapTextLoad as its
 * walker, and WalkWithProgress runs an HlMapReader entity by entity between the progress begin and
 * end calls. The reader fills in the face syntax, the error reporting and the key checks for
 * MapTextReader. m_version starts at 0 and changes only when a "mapversion" pair is read, so the
 * reader treats every file as foreign until that pair says 220.
 */
#include "plugins/Dostrel/HlMapReader.h"

#include "engine/Tokenizer.h"
#include "plugins/mapframe/MapImportArrays.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/mapframe/MapTextReader.h"
#include "plugins/plugin_api/HostMessageBox.h"
#include "plugins/plugin_api/PluginApi.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
constexpr int MAP_VERSION = 220;

void ShowIncompatibleFormat()
{
    PluginMessageBox("Ошибка!",
                     "Вы пытаетесь загрузить файл с несовместимым для данного плагина форматом\nЕсли вы "
                     "знаете какого формата этот файл, воспользуйтесь загрузкой через соответсвующий плагин",
                     QTE_MESSAGE_ICON_ERROR);
}

// The version-220 dialect: faces with explicit texture axes, a "mapversion" key that must say 220, a
// warning for values that do not fit, progress by read offset.
class HlMapReader : public MapTextReader
{
public:
    using MapTextReader::MapTextReader;

private:
    // ( x y z ) ( x y z ) ( x y z ) texture [ ux uy uz ushift ] [ vx vy vz vshift ] rotation uscale vscale
    bool ReadFace(ExchangeFace* face) override
    {
        ExchangeTextureBlock& texture = face->texture;
        return ReadPlanePoints(face) && ReadName(texture.texture) &&
               ReadAxis(texture.uAxis, &texture.uShift) && ReadAxis(texture.vAxis, &texture.vShift) &&
               ReadNumber(&texture.rotation) && ReadNumber(&texture.uScale) && ReadNumber(&texture.vScale);
    }

    // Before a "mapversion" of 220 has been read, a syntax error is taken as a file of another
    // format and gets the dialog instead of a console line naming the line.
    void ReportSyntaxError(char expected, char received) override
    {
        if (m_version == MAP_VERSION)
            PluginPrintf("LoadMap(): строка %d ожидалось %c, получено %c!\n", m_tokenizer.CurrentLine(),
                         expected, received);
        else
            ShowIncompatibleFormat();
    }

    bool AcceptPair(const char* key, const char* value, const char* wholeValue) override
    {
        // This only warns; whether the pair is kept is decided by the checks below.
        if (strlen(wholeValue) > 255)
            PluginPrintf("dApi_ParseEntity(): ВНИМАНИЕ - слишком длинный токен:\n%s\n возможна потеря данных",
                         wholeValue);
        if (strcasecmp(key, "mapversion") != 0)
            return true;
        // atoi gives 0 for a non-numeric value, so "mapversion" "abc" fails the comparison and the
        // file is refused.
        m_version = atoi(value);
        if (m_version == MAP_VERSION)
            return true;
        ShowIncompatibleFormat();
        return false;
    }

    void OnProgress() override { MapProgressToOffset(m_tokenizer); }

    int m_version = 0;
};

bool WalkWithProgress(Tokenizer& tokenizer, MapImportArrays& arrays, MapImportCuts& cuts, int size)
{
    PluginApi* api = MapPlugin_Api();
    // Both the host table and each progress slot are checked first: without them the parse still
    // runs, just with no progress shown.
    if (api && api->pApi_ProgressBegin)
        api->pApi_ProgressBegin("разбираю файл", size);

    HlMapReader reader(tokenizer, arrays, cuts);
    // After each whole entity, the progress follows the tokenizer's read offset.
    while (reader.ParseEntity())
        MapProgressToOffset(tokenizer);

    if (api && api->pApi_ProgressEnd)
        api->pApi_ProgressEnd();
    // Success is read from reader.Failed(), not from how the loop ended.
    return !reader.Failed();
}
} // namespace

bool HlMapLoad(const char* path, MapImportArrays& arrays)
{
    return MapTextLoad(path, arrays, WalkWithProgress);
}
