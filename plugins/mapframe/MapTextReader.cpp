/*
 * Loads a text .map file into the import arrays and gives the dialects a shared walk over its
 * entities, brushes and faces, on a tokenizer that keeps every token inside the file's one buffer.
 * MapTextLoad checks the path, sets up the tokenizer and hands it, with the arrays and a cuts
 * record, to a dialect's walk, whose MapTextReader subclass pushes pairs, faces and brushes
 * straight into the arrays. Text that had to be cut is noted in the cuts and told only after a
 * walk that finished. The reader keeps its own one-token step back, so peeking at a token does not
 * make the tokenizer count lines twice.
 */
#include "plugins/mapframe/MapTextReader.h"

#include "core/common/BoundedCopy.h"
#include "core/common/CLocaleNumbers.h"
#include "engine/Tokenizer.h"
#include "plugins/mapframe/MapImportArrays.h"
#include "plugins/mapframe/MapImportCuts.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/mapframe/MapWadList.h"
#include "plugins/mapframe/ScriptBuffer.h"
#include "plugins/plugin_api/PluginApi.h"

#include <cstring>
#include <sys/stat.h>

bool MapCopyName(char (&out)[256], const char* token)
{
    // The bounded copy's result is the caller's sign that the token did not fit; ReadEntityBody
    // and FillValue note a cut when it is false.
    return QTE_BoundedCopy(out, sizeof(out), token);
}

void MapProgressToOffset(const Tokenizer& tokenizer)
{
    // The offset is sent as a negative step, which sets the bar's position; nothing is sent when
    // the host table or its progress slot is missing.
    PluginApi* api = MapPlugin_Api();
    int offset = 0;
    int size = 0;
    tokenizer.SourcePosition(&offset, &size);
    if (api && api->pApi_ProgressStep)
        api->pApi_ProgressStep(-offset);
}

bool MapTextLoad(const char* path, MapImportArrays& arrays, MapTextWalk walk)
{
    // Checked before the tokenizer is built, so a folder or missing path fails with the arrays
    // left as they were.
    struct stat status;
    if (stat(path, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    Tokenizer tokenizer(path, &MAP_SCRIPT_CALLBACKS);
    tokenizer.AddCommentMarker(";");
    tokenizer.SetOperators(false);
    // The file's own buffer holds every token: nothing is copied per token.
    tokenizer.SetTokensInPlace(true);
    // SourcePosition fails when the tokenizer got no buffer; size is the whole text's byte count,
    // handed on to the walk.
    int offset = 0;
    int size = 0;
    if (!tokenizer.SourcePosition(&offset, &size))
        return false; // there but unreadable
    // Emptied only once the file is known to be readable, so an unreadable path keeps the previous
    // load.
    arrays.Reset();
    MapImportCuts cuts;
    if (walk(tokenizer, arrays, cuts, size))
    {
        cuts.Tell(path, arrays);
        return true;
    }
    // A walk that stopped at an error leaves nothing to hand out.
    arrays.Reset();
    return false;
}

const char* MapTextReader::NextToken()
{
    // A pending step back returns the tokenizer's current token without advancing, so m_lastLine
    // stays as it was.
    if (m_stepBack)
    {
        m_stepBack = false;
        return m_tokenizer.Token();
    }
    const char* token = m_tokenizer.Next(true);
    // Only real reads move m_lastLine; a null token sets m_atEnd, which ParseEntity uses to report
    // the end of the file.
    if (token)
        m_lastLine = m_tokenizer.CurrentLine();
    else
        m_atEnd = true;
    return token;
}

void MapTextReader::StepBack()
{
    m_stepBack = true;
}

bool MapTokenIsMark(const Tokenizer& tokenizer, const char* token, char mark)
{
    // Only the first character counts, so an unquoted token such as "{x" also reads as the mark
    // '{'.
    return token[0] == mark && tokenizer.TokenKind() != Tokenizer::Kind::Quoted;
}

bool MapTextReader::IsMark(const char* token, char mark) const
{
    return MapTokenIsMark(m_tokenizer, token, mark);
}

bool MapTextReader::Expect(char expected)
{
    // The end of the file gives false with no report; ParseEntity tells that case itself.
    const char* token = NextToken();
    if (!token)
        return false;
    if (!IsMark(token, expected))
    {
        ReportSyntaxError(expected, m_tokenizer.TokenKind() == Tokenizer::Kind::Quoted ? '"' : token[0]);
        return false;
    }
    return true;
}

bool MapTextReader::ReadNumber(double* value)
{
    const char* token = NextToken();
    if (!token)
        return false;
    *value = 0;
    // The value is zeroed first, so a token that is no number reads as 0; the token's length
    // bounds the read.
    QTE_ReadNumberC(token, token + m_tokenizer.TokenLength(), value);
    return true;
}

bool MapTextReader::ReadNumber(float* value)
{
    double number = 0;
    if (!ReadNumber(&number))
        return false;
    *value = static_cast<float>(number);
    return true;
}

bool MapTextReader::ReadPlanePoints(ExchangeFace* face)
{
    // A failure leaves the earlier points filled; ReadBrush then takes the whole face back.
    for (int i = 0; i < 3; ++i)
    {
        double* exact = face->exactPlanePoints[i];
        if (!Expect('(') || !ReadNumber(&exact[0]) || !ReadNumber(&exact[1]) || !ReadNumber(&exact[2]) ||
            !Expect(')'))
            return false;
        face->planePoints[i] =
            Vector(static_cast<float>(exact[0]), static_cast<float>(exact[1]), static_cast<float>(exact[2]));
    }
    return true;
}

bool MapTextReader::ReadAxis(float axis[3], float* shift)
{
    return Expect('[') && ReadNumber(&axis[0]) && ReadNumber(&axis[1]) && ReadNumber(&axis[2]) &&
           ReadNumber(shift) && Expect(']');
}

bool MapTextReader::ReadName(char (&out)[256])
{
    const char* token = NextToken();
    if (!token)
        return false;
    MapCopyName(out, token);
    return true;
}

bool MapTextReader::AcceptPair(const char*, const char*, const char*)
{
    return true;
}

bool MapTextReader::ReadOtherBrushBody(bool*)
{
    return false;
}

bool MapTextReader::ParseEntity()
{
    // No token means the map ended cleanly, which is not a failure; otherwise the token is given
    // back for Expect.
    if (!NextToken())
        return false; // the end of the map
    StepBack();
    // Taken before the body: brushes read inside it take m_entityIndex as their owner, and
    // AddEntity gets every pair pushed since firstPair, e.g. 10 pairs before and 3 read give pairs
    // 10 to 12.
    uint32_t firstPair = m_arrays.pairs.count;
    m_entityIndex = static_cast<int32_t>(m_arrays.entities.count);
    if (!Expect('{') || !ReadEntityBody())
    {
        // Every failure inside an entity fails the whole read; only the end of the file is printed
        // here.
        m_failed = true;
        if (m_atEnd)
            PluginPrintf("LoadMap(): строка %d: файл кончился посреди сущности\n", m_lastLine);
        return false;
    }
    m_arrays.AddEntity(static_cast<int32_t>(firstPair),
                       static_cast<int32_t>(m_arrays.pairs.count - firstPair));
    return true;
}

bool MapTextReader::ReadEntityBody()
{
    for (;;)
    {
        OnProgress();
        const char* token = NextToken();
        if (!token)
            return false;
        // A '{' inside an entity opens a brush; it is given back so that ReadBrush's Expect takes
        // it.
        if (IsMark(token, '{'))
        {
            StepBack();
            if (!ReadBrush())
                return false;
            continue;
        }
        if (IsMark(token, '}'))
            return true;

        // The pair is read where it stays; one that is not kept is taken back.
        ExchangeKeyValue& pair = m_arrays.pairs.push_back_zeroed();
        // A cut key is noted with the whole token's length.
        if (!MapCopyName(pair.key, token))
            m_cuts.Key(m_entityIndex, pair.key, strlen(token));
        token = NextToken();
        // A key with no value token (end of file) is dropped and stops the walk, as a dialect's
        // refusal does.
        bool kept = token != nullptr;
        if (kept)
        {
            FillValue(pair, token);
            kept = AcceptPair(pair.key, pair.value, token);
        }
        if (!kept)
        {
            m_arrays.pairs.erase(m_arrays.pairs.count - 1);
            return false;
        }
    }
}

void MapTextReader::FillValue(ExchangeKeyValue& pair, const char* value)
{
    if (MapCopyName(pair.value, value))
        return;
    // Only a value that did not fit gets here; a cut wad list is trimmed to its whole paths before
    // the cut is noted.
    const bool wad = MapIsWadKey(pair.key);
    if (wad)
        MapKeepWholeWadEntries(pair.value, value);
    m_cuts.Value(m_entityIndex, pair.key, pair.value, strlen(value), wad);
}

bool MapTextReader::ReadBrush()
{
    if (!Expect('{'))
        return false;
    ExchangeBrush brush{};
    // The brush record is pushed only at its '}': firstFace is the index of its first face, and
    // faceCount counts the faces kept.
    brush.firstFace = static_cast<int32_t>(m_arrays.faces.count);
    brush.faceCount = 0;
    brush.group = -1;
    // Entity 0 is the world, whose brushes get the owner -1.
    brush.entity = m_entityIndex == 0 ? -1 : m_entityIndex;
    bool read = false;
    // A body the dialect took itself keeps no brush record; its own result is returned.
    if (ReadOtherBrushBody(&read))
        return read;
    for (;;)
    {
        // The face is read where it stays; one cut short is taken back.
        if (!ReadFace(&m_arrays.faces.push_back_zeroed()))
        {
            m_arrays.faces.erase(m_arrays.faces.count - 1);
            return false;
        }
        ++brush.faceCount;
        // Whatever follows a face up to the next face or the brush's end is not read.
        for (;;)
        {
            const char* token = NextToken();
            if (!token)
                return false;
            // The '(' is given back so that ReadFace's first Expect takes it.
            if (IsMark(token, '('))
            {
                StepBack();
                break;
            }
            if (IsMark(token, '}'))
            {
                m_arrays.brushes.push_back(brush);
                return true;
            }
        }
    }
}
