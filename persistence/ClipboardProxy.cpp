#include "persistence/ClipboardProxy.h"

#include "core/ActiveDocument.h"
#include "core/ConsoleOutput.h"
#include "core/common/BoundedCopy.h"
#include "core/common/CLocaleNumbers.h"
#include "core/common/CharBuffer.h"
#include "core/common/ElfHash.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/ClassDescriptors.h"
#include "document/DocLoaderThread.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/FGDLoader.h"
#include "document/MapFace.h"
#include "document/ObjectGroup.h"
#include "document/SelectionList.h"
#include "engine/Tokenizer.h"
#include "persistence/ClipboardService.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <strings.h>
#include <vector>

namespace
{
// -1 when the pointer is not listed.
template <typename T> int IndexIn(const MiniVector<T*>& list, const void* pointer)
{
    for (uint32_t i = 0; i < list.count; ++i)
    {
        if (list[i] == pointer)
            return static_cast<int>(i);
    }
    return -1;
}

void Appendf(MiniVector<char>& buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Appendf(MiniVector<char>& buffer, const char* format, ...)
{
    char line[1200];
    va_list args;
    va_start(args, format);
    QTE_VFormatC(line, sizeof(line), format, args);
    va_end(args);
    AppendStringToCharBuffer(buffer, line);
}

QTE_ObjectGroup* ParentOfKind(const QTE_SelectableObject* object, int kind)
{
    QTE_ObjectGroup* parent = object->m_pParentGroup;
    return parent && parent->Classify() == kind ? parent : nullptr;
}

// Key names of letters, digits and underscores are written bare, as every other name of the text.
bool IsBareWord(const char* text)
{
    if (!*text)
        return false;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
    {
        if (!(*c >= 0x80 || isalnum(*c) || *c == '_'))
            return false;
    }
    return true;
}

bool FitsQuotes(const char* text)
{
    return !strpbrk(text, "\"\r\n");
}

// "\tcolor [r g b]\n" with numbers that read back as the same floats: a cut and paste in place gives
// each object back in its own colour, which the map file keeps for brushes and groups.
void AppendColour(MiniVector<char>& text, const Vector& colour)
{
    std::string line = "\tcolor [";
    for (int axis = 0; axis < 3; ++axis)
    {
        line += axis ? " " : "";
        QTE_AppendExactC(line, colour[axis]);
    }
    line += "]\n";
    AppendStringToCharBuffer(text, line.c_str());
}

// What an entity of no class is written with.
constexpr const char* NO_CLASS = "hz";

// An entity's class line: its class, else the class its "classname" key names.
const char* WrittenClass(const QTE_Entity& entity)
{
    if (entity.m_pClass)
        return entity.m_pClass->m_szName;
    const int key = entity.FindKey("classname");
    return key >= 0 && entity.m_Keys[key].value[0] && FitsQuotes(entity.m_Keys[key].value)
               ? entity.m_Keys[key].value
               : NO_CLASS;
}

// The pasted text is the tokenizer's only source: its first open makes it, any later one ($include)
// is refused and fails the paste.
const char* g_pasteText = nullptr;
int g_pasteOpens = 0;

script_buffer_s* OpenPasteSource(const char*)
{
    if (g_pasteOpens++ > 0)
        return nullptr;
    size_t length = strlen(g_pasteText);
    auto* source = static_cast<script_buffer_s*>(calloc(1, sizeof(script_buffer_s)));
    source->start = static_cast<char*>(malloc(length + 1));
    memcpy(source->start, g_pasteText, length + 1);
    source->cursor = source->start;
    source->end = source->start + length;
    source->line = 1;
    QTE_BoundedCopy(source->name, sizeof(source->name), "Я съел блинчик");
    return source;
}

void ClosePasteSource(script_buffer_s* source)
{
    if (!source)
        return;
    free(source->start);
    free(source);
}

void PrintTokenizerError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    QTE_VPrintf(format, args);
    va_end(args);
}

const tk_callbacks_s g_pasteCallbacks = {OpenPasteSource, ClosePasteSource, PrintTokenizerError};

// A plane point's coordinate, read in full; what is no number, or none a float holds, reads as 0.
double ReadCoordinate(const char* token)
{
    double value = 0;
    QTE_ReadNumberC(token, token + strlen(token), &value);
    return std::isfinite(value) && std::fabs(value) <= FLT_MAX ? value : 0;
}

// What a plane section gives; the face is made at its end.
struct ParsedPlane
{
    PreciseVector points[3];
    char texture[256] = {};
    float uAxis[4] = {};
    float vAxis[4] = {};
    float scales[2] = {};
    // The polygon's first corner when it was copied.
    std::optional<Vector> firstCorner;
};

// The polygon made again from the planes starts at the corner it started at when it was copied, so that
// the map saves its corners in their order; the nearest corner within a rounding, if any.
void StartAtCorner(QTE_MapFace* face, const Vector& corner)
{
    constexpr float ROUNDING = 0.01f;
    Vector* const first = face->m_pVertices;
    Vector* const end = first + face->m_iVertexCount;
    Vector* nearest = end;
    float distance = ROUNDING;
    for (Vector* vertex = first; vertex != end; ++vertex)
    {
        const Vector offset = *vertex - corner;
        const float apart = std::max({std::fabs(offset.x), std::fabs(offset.y), std::fabs(offset.z)});
        if (apart <= distance)
        {
            distance = apart;
            nearest = vertex;
        }
    }
    if (nearest == end || nearest == first)
        return;
    std::rotate(first, nearest, end);
    face->UpdateTexCoords();
}

// One paste's reading: the objects parsed so far and their numbers, freed unless handed over.
class TextParser
{
public:
    explicit TextParser(QTE_Document* document) : m_pDocument(document), m_Tokenizer("", &g_pasteCallbacks) {}
    ~TextParser()
    {
        for (QTE_BrushObject* brush : brushes)
            delete brush;
        for (QTE_Entity* entity : entities)
            delete entity;
        for (QTE_ObjectGroup* group : groups)
            delete group;
    }

    bool Parse();

    std::vector<QTE_BrushObject*> brushes;
    std::vector<int> brushGroup;
    std::vector<int> brushEntity;
    std::vector<std::optional<Vector>> brushColour;
    std::vector<QTE_Entity*> entities;
    std::vector<int> entityGroup;
    std::vector<std::string> entityClass;
    std::vector<std::optional<Vector>> entityColour;
    std::vector<QTE_ObjectGroup*> groups;
    std::vector<int> groupParent;
    std::vector<std::optional<Vector>> groupColour;

private:
    bool Next();
    bool Is(const char* word) const { return strcasecmp(m_Tokenizer.Token(), word) == 0; }
    // The next token must be the operator.
    bool Expect(const char* op);
    // The next token as a value: a "}" there ends the section too early.
    bool NextValue();
    bool NextNumber(int* value);
    // "[" count numbers "]".
    bool ReadBracketed(float* values, int count);
    // "[" red green blue "]", after the word "color".
    bool ReadColour(std::optional<Vector>& colour);
    bool ReadGroupSection();
    bool ReadEntitySection();
    bool ReadKeys(QTE_Entity* entity);
    bool ReadBrushSection();
    bool ReadPlane(QTE_BrushObject* brush);
    // "(" x y z ")".
    bool ReadPoint(PreciseVector& point);

    QTE_Document* m_pDocument;
    Tokenizer m_Tokenizer;
    // The faces of the brush being read whose text names their first corner.
    std::vector<std::pair<QTE_MapFace*, Vector>> m_FirstCorners;
};

bool TextParser::Next()
{
    if (g_pasteOpens > 1 || !m_Tokenizer.NextToken(true))
    {
        QTE_Printf("ClipboardProxy(): неожиданный конец текста!");
        return false;
    }
    return true;
}

bool TextParser::Expect(const char* op)
{
    if (!Next())
        return false;
    if (strcmp(m_Tokenizer.Token(), op) != 0)
    {
        QTE_Printf("ClipboardProxy(), строка %d: ожидалось %s, получено %c!", m_Tokenizer.CurrentLine(), op,
                   m_Tokenizer.Token()[0]);
        return false;
    }
    return true;
}

bool TextParser::NextValue()
{
    if (!Next())
        return false;
    if (strcmp(m_Tokenizer.Token(), "}") == 0)
    {
        QTE_Printf("ClipboardProxy(): неожиданный конец секции!");
        return false;
    }
    return true;
}

bool TextParser::NextNumber(int* value)
{
    if (!NextValue())
        return false;
    *value = atoi(m_Tokenizer.Token());
    return true;
}

bool TextParser::ReadBracketed(float* values, int count)
{
    if (!Expect("["))
        return false;
    for (int i = 0; i < count; ++i)
    {
        if (!NextValue())
            return false;
        if (strcmp(m_Tokenizer.Token(), "]") == 0)
        {
            QTE_Printf("ClipboardProxy(), строка %d: неожиданный конец секции", m_Tokenizer.CurrentLine());
            return false;
        }
        values[i] = 0.0f;
        QTE_ParseFloatC(m_Tokenizer.Token(), &values[i]);
    }
    return Expect("]");
}

bool TextParser::ReadColour(std::optional<Vector>& colour)
{
    float rgb[3] = {};
    if (!ReadBracketed(rgb, 3))
        return false;
    colour = Vector(rgb[0], rgb[1], rgb[2]);
    return true;
}

bool TextParser::Parse()
{
    if (!Next())
        return false;
    if (!Is("QTECD"))
    {
        QTE_Printf("ClipboardProxy(): поврежденный заголовок текста!");
        return false;
    }
    if (!Expect("{"))
        return false;
    int depth = 0;
    for (;;)
    {
        if (strcmp(m_Tokenizer.Token(), "}") == 0)
        {
            if (depth == 0)
                return g_pasteOpens <= 1;
            --depth;
        }
        if (!Next())
            return false;
        bool read = true;
        if (Is("group"))
            read = ReadGroupSection();
        else if (Is("entity"))
            read = ReadEntitySection();
        else if (Is("brush"))
            read = ReadBrushSection();
        else
            continue;
        if (!read)
            return false;
        ++depth;
    }
}

bool TextParser::ReadGroupSection()
{
    if (!Next() || !Expect("{"))
        return false;
    groups.push_back(new QTE_ObjectGroup("Безымянная"));
    groupParent.push_back(-1);
    groupColour.emplace_back();
    for (;;)
    {
        if (!Next())
            return false;
        if (strcmp(m_Tokenizer.Token(), "}") == 0)
            return true;
        if (Is("group") && (!NextNumber(&groupParent.back()) || !NextValue()))
            return false;
        if (Is("color") && !ReadColour(groupColour.back()))
            return false;
    }
}

bool TextParser::ReadEntitySection()
{
    if (!Next() || !Expect("{"))
        return false;
    auto* entity = new QTE_Entity;
    entities.push_back(entity);
    entityGroup.push_back(-1);
    entityClass.emplace_back();
    entityColour.emplace_back();
    for (;;)
    {
        if (!Next())
            return false;
        if (strcmp(m_Tokenizer.Token(), "}") == 0)
            return true;
        if (Is("group"))
        {
            if (!NextNumber(&entityGroup.back()) || !NextValue())
                return false;
        }
        else if (Is("classname"))
        {
            if (!NextValue())
                return false;
            entityClass.back() = std::string(m_Tokenizer.Token()).substr(0, 255);
        }
        else if (Is("color"))
        {
            if (!ReadColour(entityColour.back()))
                return false;
        }
        else if (Is("keys"))
            return ReadKeys(entity);
    }
}

// The keys' closing brace is read as a key name and the entity's closing brace, where "=" would
// follow, ends both.
bool TextParser::ReadKeys(QTE_Entity* entity)
{
    if (!Expect("{"))
        return false;
    for (;;)
    {
        if (!Next())
            return false;
        char key[256];
        QTE_BoundedCopy(key, sizeof(key), m_Tokenizer.Token());
        if (!Next())
            return false;
        if (strcmp(m_Tokenizer.Token(), "}") == 0)
            return true;
        if (strcmp(m_Tokenizer.Token(), "=") != 0)
        {
            QTE_Printf("ClipboardProxy(), строка %d: ожидалось =, получено %c!", m_Tokenizer.CurrentLine(),
                       m_Tokenizer.Token()[0]);
            return false;
        }
        if (!NextValue())
            return false;
        char value[256];
        QTE_BoundedCopy(value, sizeof(value), m_Tokenizer.Token());
        if (!Expect(";"))
            return false;
        entity->AppendKey(key, value, nullptr);
    }
}

bool TextParser::ReadBrushSection()
{
    if (!Next() || !Next())
        return false;
    auto* brush = new QTE_BrushObject;
    brushes.push_back(brush);
    brushGroup.push_back(-1);
    brushEntity.push_back(-1);
    brushColour.emplace_back();
    m_FirstCorners.clear();
    for (;;)
    {
        if (!Next())
            return false;
        if (strcmp(m_Tokenizer.Token(), "}") == 0)
            break;
        if (Is("group"))
        {
            if (!NextNumber(&brushGroup.back()) || !NextValue())
                return false;
        }
        else if (Is("entity"))
        {
            if (!NextNumber(&brushEntity.back()) || !NextValue())
                return false;
        }
        else if ((Is("plane") && !ReadPlane(brush)) || (Is("color") && !ReadColour(brushColour.back())))
            return false;
    }
    // Planes that enclose no solid give no brush, as when a map is loaded; its numbers stay in the
    // lists so that the other brushes keep theirs.
    if (!brush->BuildFromPlanes())
    {
        QTE_Printf("ClipboardProxy(): браш %zu пропущен: плоскости не замыкают объём\n", brushes.size() - 1);
        delete brush;
        brushes.back() = nullptr;
        return true;
    }
    // Faces that made no polygon are gone from the brush.
    for (const auto& [face, corner] : m_FirstCorners)
    {
        if (std::find(brush->m_Faces.begin(), brush->m_Faces.end(), face) != brush->m_Faces.end())
            StartAtCorner(face, corner);
    }
    brush->CalcBounds();
    return true;
}

bool TextParser::ReadPoint(PreciseVector& point)
{
    if (!Expect("("))
        return false;
    for (int axis = 0; axis < 3; ++axis)
    {
        if (!NextValue())
            return false;
        point[axis] = ReadCoordinate(m_Tokenizer.Token());
    }
    return Expect(")");
}

bool TextParser::ReadPlane(QTE_BrushObject* brush)
{
    if (!Expect("{"))
        return false;
    ParsedPlane plane;
    for (;;)
    {
        if (!Next())
            return false;
        if (strcmp(m_Tokenizer.Token(), "}") == 0)
            break;
        if (Is("points"))
        {
            for (PreciseVector& point : plane.points)
            {
                if (!ReadPoint(point))
                    return false;
            }
        }
        else if (Is("first"))
        {
            PreciseVector corner;
            if (!ReadPoint(corner))
                return false;
            plane.firstCorner = corner.ToVector();
        }
        else if (Is("texture"))
        {
            if (!NextValue())
                return false;
            QTE_BoundedCopy(plane.texture, sizeof(plane.texture), m_Tokenizer.Token());
        }
        else if ((Is("uaxis") && !ReadBracketed(plane.uAxis, 4)) ||
                 (Is("vaxis") && !ReadBracketed(plane.vAxis, 4)) ||
                 (Is("scales") && !ReadBracketed(plane.scales, 2)))
            return false;
    }

    auto* face = new QTE_MapFace(4, m_pDocument->UseTextureByName(plane.texture), brush);
    face->m_uFlags |= FACE_PLANE_POINTS_GIVEN | FACE_PLANE_POINTS_READ;
    qte_face_texinfo_s& tex = face->m_TexInfo;
    QTE_BoundedCopy(tex.name, sizeof(tex.name), plane.texture);
    tex.uAxis = Vector(plane.uAxis[0], plane.uAxis[1], plane.uAxis[2]);
    tex.uShift = plane.uAxis[3];
    tex.vAxis = Vector(plane.vAxis[0], plane.vAxis[1], plane.vAxis[2]);
    tex.vShift = plane.vAxis[3];
    tex.uScale = plane.scales[0];
    tex.vScale = plane.scales[1];
    face->SetVertexCount(0);
    for (int i = 0; i < 3; ++i)
        face->m_vPlanePoints[i] = plane.points[i];
    brush->AddFace(face);
    face->CalcPlane();
    if (plane.firstCorner)
        m_FirstCorners.emplace_back(face, *plane.firstCorner);
    return true;
}

// A parent number outside the list means none; a group whose parent chain comes back to it loses its
// link, which closes the loop.
void CutParentLoops(std::vector<int>& parents)
{
    const int count = static_cast<int>(parents.size());
    for (int& parent : parents)
    {
        if (parent < 0 || parent >= count)
            parent = -1;
    }
    for (int i = 0; i < count; ++i)
    {
        int link = parents[i];
        for (int steps = 0; link >= 0 && link != i && steps < count; ++steps)
            link = parents[link];
        if (link == i)
            parents[i] = -1;
    }
}

// The class an entity's text names: its class line, else (an entity the copying map knew no class of) its
// "classname" key.
std::string NamedClass(const QTE_Entity& entity, const std::string& classLine)
{
    if (!classLine.empty() && strcasecmp(classLine.c_str(), NO_CLASS) != 0)
        return classLine;
    const int key = entity.FindKey("classname");
    return key >= 0 ? entity.m_Keys[key].value : "";
}

// As a map's import does: a class the game knows is bound and takes the place of the "classname" key; a
// class it does not know stays as that key. Returns the class to bind, null when none.
QTE_ObjectClassDescriptor* KeepClassName(QTE_Entity* entity, const std::string& classLine,
                                         QTE_FGDLoader* classes)
{
    const std::string name = NamedClass(*entity, classLine);
    QTE_ObjectClassDescriptor* objectClass =
        classes && !name.empty() ? classes->FindClass(name.c_str()) : nullptr;
    const int key = entity->FindKey("classname");
    if (objectClass && key >= 0)
        entity->m_Keys.erase(static_cast<uint32_t>(key));
    else if (!objectClass && !name.empty() && key < 0)
        entity->AppendKey("classname", name.c_str(), nullptr);
    return objectClass;
}

void JoinGroup(QTE_SelectableObject* object, int number, const std::vector<QTE_ObjectGroup*>& groups)
{
    if (number < 0 || static_cast<size_t>(number) >= groups.size())
        return;
    QTE_ObjectGroup* group = groups[number];
    group->AddObject(object);
    object->m_pParentGroup = group;
    object->m_iGroupIndex = group->m_iIndexInDocument;
}
} // namespace

void QTE_ClipboardProxy::NameSelectedTerrain(const QTE_Document& document, const char* outcome)
{
    for (QTE_SelectableObject* object : document.m_Selection)
    {
        if (object->Classify() == SO_TERRAIN_BRUSH)
            QTE_Printf("Буфер обмена не переносит ландшафт: ландшафт %d %s",
                       IndexIn(document.m_TerrainBrushes, object) + 1, outcome);
    }
}

QTE_ClipboardProxy::QTE_ClipboardProxy(QTE_ClipboardService* clipboard) : m_pClipboard(clipboard) {}

void QTE_ClipboardProxy::Copy(QTE_Document* document)
{
    WriteSelection(document);
    NameSelectedTerrain(*document, "не скопирован");
}

bool QTE_ClipboardProxy::WriteSelection(QTE_Document* document)
{
    m_Brushes.clear();
    m_Entities.clear();
    m_Groups.clear();
    for (QTE_SelectableObject* object : document->m_Selection)
    {
        int kind = object->Classify();
        if (kind == SO_BRUSH)
            QTE_AddUniqueGroup(m_Brushes, static_cast<QTE_BrushObject*>(object));
        else if (kind == SO_ENTITY)
        {
            // A selected entity goes whole, its brushes with it, as a deletion takes them.
            auto* entity = static_cast<QTE_Entity*>(object);
            QTE_AddUniqueGroup(m_Entities, entity);
            for (QTE_SelectableObject* member : entity->m_Objects)
            {
                if (member->Classify() == SO_BRUSH)
                    QTE_AddUniqueGroup(m_Brushes, static_cast<QTE_BrushObject*>(member));
            }
        }
        else
            continue;
        if (QTE_ObjectGroup* group = ParentOfKind(object, SO_OBJECT_GROUP))
            QTE_AddUniqueGroup(m_Groups, group);
        else if (QTE_ObjectGroup* entity = ParentOfKind(object, SO_ENTITY))
            QTE_AddUniqueGroup(m_Entities, static_cast<QTE_Entity*>(entity));
    }
    // A selection of nothing the text carries leaves the clipboard as it was.
    if (m_Brushes.count == 0 && m_Entities.count == 0)
        return false;

    MiniVector<char> text;
    AppendStringToCharBuffer(text,
                             "QTECD\n// Допускаются такие комментарии\n// редактировать осторожно!\n{\n");
    {
        const QTE_RelayedProgressRun progress(static_cast<int>(m_Groups.count), "Копирую группы");
        for (uint32_t i = 0; i < m_Groups.count; ++i)
        {
            progress.Step();
            Appendf(text, "group %u\n{\n\tgroup %d;\n", i,
                    IndexIn(m_Groups, ParentOfKind(m_Groups[i], SO_OBJECT_GROUP)));
            AppendColour(text, m_Groups[i]->m_vColor);
            AppendStringToCharBuffer(text, "}\n");
        }
    }
    AppendEntities(text);
    AppendBrushes(text);
    AppendStringToCharBuffer(text, "}\n");

    const QTE_RelayedProgressRun progress(1, "Mindfuck");
    progress.Step();
    if (!m_pClipboard->SetText(std::string(text.data, text.count)))
    {
        QTE_Printf("SetClipboardData(CF_TEXT,(void*)m_pClipBoardData) зафейлился");
        return false;
    }
    return true;
}

void QTE_ClipboardProxy::AppendEntities(MiniVector<char>& text)
{
    const QTE_RelayedProgressRun progress(static_cast<int>(m_Entities.count), "Копирую сущности");
    for (uint32_t i = 0; i < m_Entities.count; ++i)
    {
        progress.Step();
        QTE_Entity* entity = m_Entities[i];
        entity->WriteOriginKey();
        Appendf(text, "entity %u\n{\n\tkeys_count %u\n\tgroup %d;\n\tclassname \"%s\";\n", i,
                entity->m_Keys.count, IndexIn(m_Groups, ParentOfKind(entity, SO_OBJECT_GROUP)),
                WrittenClass(*entity));
        // The keys end the section: the colour comes before them.
        AppendColour(text, entity->m_vColor);
        AppendStringToCharBuffer(text, "\tkeys\n\t{\n");
        // Empty values are written too: an entity of a class the pasting game lacks gets no keys from it.
        for (const qteObjectKeyValue_s& key : entity->m_Keys)
        {
            if (!key.key[0] || !FitsQuotes(key.key) || !FitsQuotes(key.value))
            {
                QTE_Printf("ClipboardProxy(): ключ \"%s\" сущности %u не помещается в текст, пропускаю",
                           key.key, i);
                continue;
            }
            // A name of more than one word ("Новый ключ", as the keys page names an added key) is quoted,
            // as values are: the reader takes a quoted text as one token.
            Appendf(text, IsBareWord(key.key) ? "\t\t%s = \"%s\";\n" : "\t\t\"%s\" = \"%s\";\n", key.key,
                    key.value);
        }
        AppendStringToCharBuffer(text, "\t}\n}\n");
    }
}

void QTE_ClipboardProxy::AppendBrushes(MiniVector<char>& text)
{
    const QTE_RelayedProgressRun progress(static_cast<int>(m_Brushes.count), "Копирую браши");
    std::string line; // one face's lines, its storage kept from face to face
    for (uint32_t i = 0; i < m_Brushes.count; ++i)
    {
        progress.Step();
        QTE_BrushObject* brush = m_Brushes[i];
        Appendf(text, "brush %u\n{\n\tface_count %u;\n\tgroup %d;\n\tentity %d;\n", i, brush->m_Faces.count,
                IndexIn(m_Groups, ParentOfKind(brush, SO_OBJECT_GROUP)),
                IndexIn(m_Entities, ParentOfKind(brush, SO_ENTITY)));
        for (const QTE_MapFace* face : brush->m_Faces)
        {
            // The points a map file gets: the plane the face stands on now, its read numbers unchanged.
            PreciseVector p[3];
            face->WrittenPlanePoints(p);
            const qte_face_texinfo_s& tex = face->m_TexInfo;
            line.assign("\tplane\n\t{\n\t\tpoints (");
            for (int v = 0; v < 3; ++v)
            {
                line += v ? ")(" : "";
                for (int axis = 0; axis < 3; ++axis)
                {
                    line += axis ? " " : "";
                    QTE_AppendExactC(line, p[v][axis]);
                }
            }
            line += ")\n\t\ttexture \"";
            line.append(tex.name, strnlen(tex.name, sizeof(tex.name)));
            line += "\"\n\t\tuaxis [";
            QTE_AppendFixedListC(line, {tex.uAxis.x, tex.uAxis.y, tex.uAxis.z, tex.uShift});
            line += "] \n\t\tvaxis [";
            QTE_AppendFixedListC(line, {tex.vAxis.x, tex.vAxis.y, tex.vAxis.z, tex.vShift});
            line += "] \n\t\tscales [";
            QTE_AppendFixedListC(line, {tex.uScale, tex.vScale});
            line += "]\n";
            if (face->m_iVertexCount > 0)
            {
                line += "\t\tfirst (";
                for (int axis = 0; axis < 3; ++axis)
                {
                    line += axis ? " " : "";
                    QTE_AppendExactC(line, face->m_pVertices[0][axis]);
                }
                line += ")\n";
            }
            line += "\t}\n";
            AppendStringToCharBuffer(text, line.c_str());
        }
        AppendColour(text, brush->m_vColor);
        AppendStringToCharBuffer(text, "}\n");
    }
}

void QTE_ClipboardProxy::Cut(QTE_Document* document)
{
    const bool written = WriteSelection(document);
    NameSelectedTerrain(*document, "не вырезан и остался на карте");
    if (!written)
        return;
    // The terrain stays in the map, selected; the rest goes as Delete takes it, one step undo takes back.
    MiniVector<QTE_SelectableObject*>& selection = document->m_Selection;
    std::vector<QTE_SelectableObject*> terrain;
    for (uint32_t i = 0; i < selection.count;)
    {
        if (selection[i]->Classify() == SO_TERRAIN_BRUSH)
        {
            terrain.push_back(selection[i]);
            selection.erase(i);
        }
        else
            ++i;
    }
    document->DeleteSelection();
    if (terrain.empty())
        return;
    for (QTE_SelectableObject* brush : terrain)
        selection.push_back(brush);
    document->m_pBoxGizmo->Show();
    document->m_pBoxGizmo->FitToSelection();
    document->RequestRedraw();
}

bool QTE_ClipboardProxy::Paste()
{
    std::string text = m_pClipboard->GetText();
    return ParseText(text.c_str());
}

bool QTE_ClipboardProxy::ParseText(const char* text)
{
    QTE_Document* document = QTE_GetActiveDocument();
    if (!document)
        return false;
    g_pasteText = text;
    g_pasteOpens = 0;
    TextParser parser(document);
    bool parsed = parser.Parse();
    g_pasteText = nullptr;
    if (!parsed)
        return false;

    m_Brushes.clear();
    m_Entities.clear();
    m_Groups.clear();
    for (QTE_BrushObject* brush : parser.brushes)
    {
        if (!brush)
            continue;
        document->AddObject(brush);
        m_Brushes.push_back(brush);
    }
    const int entityCount = static_cast<int>(parser.entities.size());
    // The brushes of each entity, taken in one pass rather than one search per entity.
    std::vector<std::vector<QTE_BrushObject*>> members(parser.entities.size());
    for (size_t b = 0; b < parser.brushes.size(); ++b)
    {
        int entity = parser.brushEntity[b];
        if (parser.brushes[b] && entity >= 0 && entity < entityCount)
            members[entity].push_back(parser.brushes[b]);
    }
    QTE_FGDLoader* classes = document->m_pFGDLoader;
    for (int i = 0; i < entityCount; ++i)
    {
        QTE_Entity* entity = parser.entities[i];
        QTE_ObjectClassDescriptor* objectClass = KeepClassName(entity, parser.entityClass[i], classes);
        for (qteObjectKeyValue_s& key : entity->m_Keys)
            key.property = objectClass ? objectClass->FindProperty(key.key) : nullptr;
        entity->m_Bounds = {3, Vector(-8, -8, -8), Vector(8, 8, 8)};
        // The members first, so that a brush entity is known as one when the document takes it.
        for (QTE_BrushObject* brush : members[i])
        {
            entity->AddObject(brush);
            brush->m_pParentGroup = entity;
        }
        if (entity->PointKind() == QTE_Entity::POINT_ENTITY)
            entity->RefreshBounds();
        document->AddEntity(entity);
        for (QTE_BrushObject* brush : members[i])
            brush->m_iEntity = entity->m_iIndexInDocument;
        if (objectClass)
            entity->SetClass(objectClass, QTE_Entity::AddedKeys::EMPTY);
        entity->ReadKeyValues();
        m_Entities.push_back(entity);
    }
    for (QTE_ObjectGroup* group : parser.groups)
    {
        document->AddGroup(group);
        m_Groups.push_back(group);
    }

    // A brush of an entity stays its member only.
    for (size_t b = 0; b < parser.brushes.size(); ++b)
    {
        int entity = parser.brushEntity[b];
        if (parser.brushes[b] && (entity < 0 || entity >= entityCount))
            JoinGroup(parser.brushes[b], parser.brushGroup[b], parser.groups);
    }
    for (int i = 0; i < entityCount; ++i)
        JoinGroup(parser.entities[i], parser.entityGroup[i], parser.groups);
    CutParentLoops(parser.groupParent);
    for (size_t g = 0; g < parser.groups.size(); ++g)
        JoinGroup(parser.groups[g], parser.groupParent[g], parser.groups);
    // Each object the text gives a colour takes it back last, for itself alone: joining a group or an
    // entity gave it that one's colour, and an entity passed its own on to its brushes.
    const auto restoreColour = [](QTE_SelectableObject* object, const std::optional<Vector>& colour)
    {
        if (object && colour)
            object->m_vColor = *colour;
    };
    for (size_t g = 0; g < parser.groups.size(); ++g)
        restoreColour(parser.groups[g], parser.groupColour[g]);
    for (size_t e = 0; e < parser.entities.size(); ++e)
        restoreColour(parser.entities[e], parser.entityColour[e]);
    for (size_t b = 0; b < parser.brushes.size(); ++b)
        restoreColour(parser.brushes[b], parser.brushColour[b]);

    parser.brushes.clear();
    parser.entities.clear();
    parser.groups.clear();
    return true;
}
