/*
 * Parses the nested blocks of a VMF file into g_vmf's arrays. VmfParseBlock reads one top-level
 * "name {", and ParseBody recurses through the body, collecting key/value pairs and calling begin
 * and end handlers chosen by block name. Only "solid" and "side" have handlers. A solid's begin
 * records the current face count, each side appends one face, and the solid's end turns the faces
 * added since then into a brush. g_vmf.lastLine keeps the line of the last token for error
 * messages, and g_vmf.refused lets a handler fail the enclosing blocks afterward.
 */
#include "plugins/Kelbor/VmfBlocks.h"

#include "core/common/BoundedCopy.h"
#include "engine/Tokenizer.h"
#include "plugins/Kelbor/VmfSide.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/mapframe/MapTextReader.h"

#include <strings.h>

VmfImport g_vmf;

VmfImport::VmfImport() = default;
VmfImport::~VmfImport() = default;

namespace
{
struct VmfBlockHandler
{
    // Either pointer may be null, and VmfCallBlockHandler then does nothing for that mode.
    void (*begin)();
    void (*end)(const VmfPairList& pairs);
    char name[32];
};

// Names are matched case-insensitively; a block named in no entry gets no calls, so its pairs are
// dropped.
const VmfBlockHandler BLOCK_HANDLERS[] = {
    {VmfSolidBegin, VmfSolidEnd, "solid"},
    {nullptr, VmfSideEnd, "side"},
};

// The next token, wherever it lies; null at the end of the file.
const char* NextToken(Tokenizer& tokenizer)
{
    const char* token = tokenizer.Next(true);
    // lastLine moves only on a real token, so at the end of the file it still names the last line
    // read, which FileEndedInside reports.
    if (token)
        g_vmf.lastLine = tokenizer.CurrentLine();
    return token;
}

VmfBlockResult FileEndedInside(const char* name)
{
    PluginPrintf("Синтаксическая ошибка в строке %d - файл кончился внутри блока %s", g_vmf.lastLine, name);
    return VMF_BLOCK_FAILED;
}

void AddPair(VmfPairList& pairs, const char* key, const char* value)
{
    ExchangeKeyValue& pair = pairs.emplace_back();
    QTE_BoundedCopy(pair.key, sizeof(pair.key), key);
    QTE_BoundedCopy(pair.value, sizeof(pair.value), value);
}

// The block's body after its "{"; depth is its nesting level, 1 at file level.
VmfBlockResult ParseBody(const char* name, int depth)
{
    Tokenizer& tokenizer = *g_vmf.tokenizer;
    VmfPairList pairs;
    pairs.reserve(8);
    // This is called before any pair is read, so a solid records its first face index before its
    // sides add faces.
    VmfCallBlockHandler(VMF_HANDLER_BEGIN, name, pairs);
    char key[256];
    for (;;)
    {
        const char* token = NextToken(tokenizer);
        if (!token)
            return FileEndedInside(name);
        if (MapTokenIsMark(tokenizer, token, '}'))
            break;
        QTE_BoundedCopy(key, sizeof(key), token);
        const char* value = NextToken(tokenizer);
        if (!value)
            return FileEndedInside(name);
        // A key followed by "{" opens a sub-block named by that key; any other value makes a pair
        // of this block.
        if (!MapTokenIsMark(tokenizer, value, '{'))
        {
            AddPair(pairs, key, value);
            continue;
        }
        // depth counts from 1, so this bounds the recursion at VMF_MAX_DEPTH nested levels.
        if (depth >= VMF_MAX_DEPTH)
        {
            PluginPrintf("Синтаксическая ошибка в строке %d - блоки вложены глубже %d уровней",
                         tokenizer.CurrentLine(), VMF_MAX_DEPTH);
            return VMF_BLOCK_FAILED;
        }
        // Any failure in a child fails every enclosing block in turn.
        if (ParseBody(key, depth + 1) != VMF_BLOCK_DONE)
            return VMF_BLOCK_FAILED;
        MapProgressToOffset(tokenizer);
    }
    VmfCallBlockHandler(VMF_HANDLER_END, name, pairs);
    // refused is not cleared here, so after one bad side this block and every enclosing one fail.
    return g_vmf.refused ? VMF_BLOCK_FAILED : VMF_BLOCK_DONE;
}
} // namespace

void VmfCallBlockHandler(VmfHandlerMode mode, const char* name, const VmfPairList& pairs)
{
    for (const VmfBlockHandler& handler : BLOCK_HANDLERS)
    {
        if (strcasecmp(handler.name, name) != 0)
            continue;
        if (mode == VMF_HANDLER_BEGIN && handler.begin)
            handler.begin();
        else if (mode == VMF_HANDLER_END && handler.end)
            handler.end(pairs);
        return;
    }
}

void VmfSolidBegin()
{
    // faces.count is the index the solid's first side will get.
    g_vmf.solidFirstFace = g_vmf.arrays.faces.count;
}

void VmfSolidEnd(const VmfPairList&)
{
    ExchangeBrush brush;
    brush.firstFace = static_cast<int32_t>(g_vmf.solidFirstFace);
    // A solid with no sides gives a brush with faceCount 0.
    brush.faceCount = static_cast<int32_t>(g_vmf.arrays.faces.count - g_vmf.solidFirstFace);
    brush.group = -1;
    brush.entity = -1;
    g_vmf.arrays.brushes.push_back(brush);
}

void VmfSideEnd(const VmfPairList& pairs)
{
    // Zeroed so that fields the side's keys never set stay 0.
    ExchangeFace face{};
    for (const ExchangeKeyValue& pair : pairs)
    {
        if (!VmfApplySideKey(face, pair.key, pair.value))
        {
            // The face is still appended below; the refusal fails the block when its body ends.
            PluginPrintf("Синтаксическая ошибка в строке %d - неверная плоскость стороны: %s", g_vmf.lastLine,
                         pair.value);
            g_vmf.refused = true;
        }
    }
    g_vmf.arrays.faces.push_back(face);
}

VmfBlockResult VmfParseBlock()
{
    Tokenizer& tokenizer = *g_vmf.tokenizer;
    const char* token = NextToken(tokenizer);
    // Only here, between top-level blocks, does the end of the file count as a finished parse.
    if (!token)
        return VMF_FILE_ENDED;
    char name[256];
    QTE_BoundedCopy(name, sizeof(name), token);
    token = NextToken(tokenizer);
    if (!token)
        return FileEndedInside(name);
    if (!MapTokenIsMark(tokenizer, token, '{'))
    {
        // %c shows only the first character of the unexpected token.
        PluginPrintf("Синтаксическая ошибка в строке %d - ожидалось { получено: %c", tokenizer.CurrentLine(),
                     token[0]);
        return VMF_BLOCK_FAILED;
    }
    // Top-level blocks start at depth 1.
    return ParseBody(name, 1);
}
