/*
 * Keeps in-memory snapshots of a document's brushes and entities as a compact byte stream and
 * rebuilds them on revert. A take writes a brushes section and an entities section, each a command
 * byte, a count and the records, into one shared writer buffer that grows by doubling. The
 * finished bytes are copied behind a qteDocumentSnapshot_s header and pushed onto the document's
 * snapshot list. A revert takes a snapshot off that list and points the shared reader at its
 * bytes. It removes the document's brushes and non-world entities, then replays each section
 * through ReadBrushes and ReadEntities. The readers and writers all work on file-level globals,
 * including the target document set at the start of each take or revert.
 */
#include "persistence/DocumentSnapshot.h"

#include "core/ActiveDocument.h"
#include "core/Console.h"
#include "core/ConsoleOutput.h"
#include "core/DocTexture.h"
#include "core/common/BoundedCopy.h"
#include "core/common/ByteReader.h"
#include "core/common/ByteWriter.h"
#include "document/BrushObject.h"
#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/FGDLoader.h"
#include "document/MapFace.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>

namespace
{
constexpr size_t INITIAL_CAPACITY = 1048576;
constexpr uint8_t COMMAND_BRUSHES = 1;
constexpr uint8_t COMMAND_ENTITIES = 4;
// Bytes of one face vertex in the stream: the point, its texture coordinate and axis projection.
constexpr size_t VERTEX_BYTES = 28;

ByteWriter g_writer;
ByteReader g_reader;
QTE_Document* g_currentDocument = nullptr;

// Writes the colour and a 16-bit face count. For each face it then writes the flags, the vertex
// count, the texture name, the lightmap scale, eleven texture floats and the vertices. ReadFace
// reads back exactly this order.
void WriteBrush(QTE_BrushObject* brush)
{
    DS_WriteVector(brush->m_vColor);
    DS_WriteShort(static_cast<int16_t>(brush->m_Faces.count));
    for (QTE_MapFace* face : brush->m_Faces)
    {
        const qte_face_texinfo_s& tex = face->m_TexInfo;
        DS_WriteInt(static_cast<int32_t>(face->m_uFlags));
        DS_WriteInt(face->m_iVertexCount);
        DS_WriteNTString(tex.name);
        DS_WriteShort(static_cast<int16_t>(tex.lightmapScale));
        // The stream order is u axis and shift, v axis and shift, both scales, then rotation;
        // ReadFace unpacks by these same indices.
        const float texture[11] = {tex.uAxis.x, tex.uAxis.y, tex.uAxis.z, tex.uShift,
                                   tex.vAxis.x, tex.vAxis.y, tex.vAxis.z, tex.vShift,
                                   tex.uScale,  tex.vScale,  tex.rotation};
        for (float value : texture)
            DS_WriteFloat(value);
        for (int i = 0; i < face->m_iVertexCount; ++i)
        {
            DS_WriteVector(face->m_pVertices[i]);
            DS_WriteFloat(face->m_pTexCoords[i].x);
            DS_WriteFloat(face->m_pTexCoords[i].y);
            DS_WriteFloat(face->m_pAxisProjections[i].x);
            DS_WriteFloat(face->m_pAxisProjections[i].y);
        }
    }
}

// The keys, then "classname" with the class's name when the entity has a class, so that the revert
// binds the class again.
void WriteEntity(QTE_Entity* entity)
{
    entity->WriteOriginKey();
    DS_WriteVector(entity->m_vColor);
    // The count covers the added classname pair, so an entity with two keys and a class writes 3.
    DS_WriteShort(static_cast<int16_t>(entity->m_Keys.count + (entity->m_pClass ? 1 : 0)));
    for (const qteObjectKeyValue_s& key : entity->m_Keys)
    {
        DS_WriteNTString(key.key);
        DS_WriteNTString(key.value);
    }
    if (entity->m_pClass)
    {
        DS_WriteNTString("classname");
        DS_WriteNTString(entity->m_pClass->m_szName);
    }
}

// False when the stream has ended where the string starts; a string that starts and runs off the end
// is fatal, as one too long for the buffer is.
bool ReadString(char* buffer, size_t size)
{
    // Only the first byte is checked here; a missing terminator or an oversized string is left to
    // DS_ReadNTString.
    if (DS_AtEnd(1))
        return false;
    DS_ReadNTString(buffer, size);
    return true;
}

bool ReadFace(QTE_BrushObject* brush)
{
    int32_t flags = 0;
    int32_t vertexCount = 0;
    if (!DS_ReadInt(&flags) || !DS_ReadInt(&vertexCount))
        return false;
    char name[256];
    if (!ReadString(name, sizeof(name)))
        return false;
    int16_t lightmapScale = 0;
    float texture[11];
    if (!DS_ReadShort(&lightmapScale))
        return false;
    for (float& value : texture)
    {
        if (!DS_ReadFloat(&value))
            return false;
    }
    // A count the bytes left cannot hold is a cut stream.
    if (vertexCount < 0 || DS_AtEnd(static_cast<size_t>(vertexCount) * VERTEX_BYTES))
        return false;

    // The face is allocated only after every check has passed. The vertex reads below cannot run
    // short, because the byte check above already covered them.
    auto* face = new QTE_MapFace(vertexCount, g_currentDocument->UseTextureByName(name), nullptr);
    qte_face_texinfo_s& tex = face->m_TexInfo;
    // The name stays as it was, also when the texture is missing now.
    QTE_BoundedCopy(tex.name, sizeof(tex.name), name);
    tex.lightmapScale = lightmapScale;
    face->m_uFlags = static_cast<uint32_t>(flags);
    tex.uAxis = Vector(texture[0], texture[1], texture[2]);
    tex.uShift = texture[3];
    tex.vAxis = Vector(texture[4], texture[5], texture[6]);
    tex.vShift = texture[7];
    tex.uScale = texture[8];
    tex.vScale = texture[9];
    tex.rotation = texture[10];
    for (int i = 0; i < vertexCount; ++i)
    {
        DS_ReadVector(&face->m_pVertices[i]);
        DS_ReadFloat(&face->m_pTexCoords[i].x);
        DS_ReadFloat(&face->m_pTexCoords[i].y);
        DS_ReadFloat(&face->m_pAxisProjections[i].x);
        DS_ReadFloat(&face->m_pAxisProjections[i].y);
    }
    face->m_pOwner = brush;
    face->CalcPlane();
    face->PlaneFromVertices();
    brush->AddFace(face);
    return true;
}

// False when the stream ends inside the section; the brush being read is dropped.
bool ReadBrushes()
{
    int32_t count = 0;
    if (!DS_ReadInt(&count))
        return false;
    for (int32_t b = 0; b < count; ++b)
    {
        Vector colour;
        int16_t faceCount = 0;
        if (!DS_ReadVector(&colour) || !DS_ReadShort(&faceCount))
            return false;
        auto* brush = new QTE_BrushObject;
        // A zero or negative face count reads no faces and still adds an empty brush.
        for (int16_t f = 0; f < faceCount; ++f)
        {
            if (!ReadFace(brush))
            {
                // Brushes added earlier in this section stay in the document.
                delete brush;
                return false;
            }
        }
        // Bounds come from the faces before the brush is added; the colour is applied only after
        // AddObject.
        brush->CalcBounds();
        g_currentDocument->AddObject(brush);
        brush->SetColor(colour);
    }
    return true;
}

// The first entry naming the class "worldspawn" is the kept world entity's: its keys replace the
// world's. Others become new entities bound to the class their "classname" names; without such a
// class the pair stays a key.
bool ReadEntities()
{
    int32_t count = 0;
    if (!DS_ReadInt(&count))
        return false;
    QTE_Document* document = g_currentDocument;
    // Ensures only the first "worldspawn" entry replaces the world's keys. Later ones fall through
    // to the class lookup like any other classname.
    bool worldRestored = false;
    for (int32_t e = 0; e < count; ++e)
    {
        Vector colour;
        int16_t keyCount = 0;
        if (!DS_ReadVector(&colour) || !DS_ReadShort(&keyCount))
            return false;
        auto* entity = new QTE_Entity;
        bool isWorld = false;
        QTE_ObjectClassDescriptor* objectClass = nullptr;
        for (int16_t k = 0; k < keyCount; ++k)
        {
            char key[256];
            char value[256];
            if (!ReadString(key, sizeof(key)) || !ReadString(value, sizeof(value)))
            {
                delete entity;
                return false;
            }
            if (strcasecmp(key, "classname") == 0)
            {
                // The world case applies only when the document has a world entity; its classname
                // pair is dropped rather than kept as a key.
                if (!worldRestored && document->m_pWorldspawn && strcmp(value, "worldspawn") == 0)
                {
                    isWorld = true;
                    continue;
                }
                QTE_FGDLoader* classes = document->m_pFGDLoader;
                // Without a loaded class list, or with an unknown name, the classname pair falls
                // through and is appended as an ordinary key.
                objectClass = classes ? classes->FindClass(value) : nullptr;
                if (objectClass)
                    continue;
            }
            entity->AppendKey(key, value, nullptr);
        }

        if (isWorld)
        {
            QTE_Entity* world = document->m_pWorldspawn;
            // The world keeps its identity and class. Only its keys are replaced, each bound to
            // its class's property when one exists.
            world->m_Keys.clear();
            for (const qteObjectKeyValue_s& key : entity->m_Keys)
            {
                QTE_ObjectPropertyDescriptor* property =
                    world->m_pClass ? world->m_pClass->FindProperty(key.key) : nullptr;
                world->AppendKey(key.key, key.value, property);
            }
            // The temporary entity is never added to the document, so it is freed here.
            delete entity;
            world->ReadKeyValues();
            worldRestored = true;
            continue;
        }
        if (objectClass)
        {
            for (qteObjectKeyValue_s& key : entity->m_Keys)
                key.property = objectClass->FindProperty(key.key);
        }
        // Every new entity starts with a box reaching 8 units from its origin on each axis; point
        // entities then recompute it with RefreshBounds.
        entity->m_Bounds = {3, Vector(-8, -8, -8), Vector(8, 8, 8)};
        if (entity->PointKind() == QTE_Entity::POINT_ENTITY)
            entity->RefreshBounds();
        document->AddEntity(entity);
        // The classname pair was kept out of the keys, so the class is bound here, after the
        // entity is in the document.
        if (objectClass)
            entity->SetClass(objectClass, QTE_Entity::AddedKeys::EMPTY);
        entity->ReadKeyValues();
        entity->SetColor(colour);
    }
    return true;
}

// Takes a snapshot of the active document and prints the stream size in whole kilobytes, for
// example 1,572,864 bytes as 1536.
void ConCmd_TestQuickSerializer()
{
    QTE_Document* document = QTE_GetActiveDocument();
    if (!document)
        return;
    QTE_TakeDocumentSnapshot(document, "Тест");
    QTE_Printf("%d kb\n", static_cast<int>(DS_WrittenSize() / 1024));
}

// Reverts snapshot 0, the oldest, because new snapshots are pushed onto the end.
void ConCmd_TestQuickRevert()
{
    if (QTE_Document* document = QTE_GetActiveDocument())
        QTE_RevertDocumentSnapshot(document, 0);
}
} // namespace

void DS_Reset()
{
    g_writer.clear();
}

void DS_Reserve(size_t n)
{
    // Grows by doubling. For example, an empty writer needing 3,000,000 bytes goes from 1,048,576
    // to 2,097,152 to 4,194,304, so small writes rarely reallocate.
    size_t needed = g_writer.bytes().size() + n;
    size_t capacity = g_writer.bytes().capacity();
    if (needed <= capacity)
        return;
    if (capacity == 0)
        capacity = INITIAL_CAPACITY;
    while (capacity < needed)
        capacity *= 2;
    // A failed allocation is fatal, so a write call never returns with the buffer short of room.
    try
    {
        g_writer.reserve(capacity);
    }
    catch (const std::bad_alloc&)
    {
        QTE_FatalError("Память кончилась, приехали господа!");
    }
}

void DS_WriteByte(uint8_t value)
{
    DS_Reserve(sizeof(value));
    g_writer.write(value);
}

void DS_WriteShort(int16_t value)
{
    DS_Reserve(sizeof(value));
    g_writer.write(value);
}

void DS_WriteInt(int32_t value)
{
    DS_Reserve(sizeof(value));
    g_writer.write(value);
}

void DS_WriteFloat(float value)
{
    DS_Reserve(sizeof(value));
    g_writer.write(value);
}

void DS_WriteVector(const Vector& value)
{
    DS_WriteFloat(value.x);
    DS_WriteFloat(value.y);
    DS_WriteFloat(value.z);
}

void DS_WriteNTString(const char* text)
{
    // The length includes the terminator, which the reader relies on to find where the string
    // ends.
    size_t length = strlen(text) + 1;
    DS_Reserve(length);
    g_writer.writeBytes(text, length);
}

const uint8_t* DS_WrittenData()
{
    return g_writer.bytes().data();
}

size_t DS_WrittenSize()
{
    return g_writer.bytes().size();
}

void DS_SetReadData(const void* data, size_t size)
{
    g_reader = ByteReader(data, size);
}

// True when fewer than n bytes remain, so DS_AtEnd(0) is always false.
bool DS_AtEnd(size_t n)
{
    return g_reader.remaining() < n;
}

bool DS_ReadByte(uint8_t* value)
{
    return g_reader.readBytes(value, sizeof(*value));
}

bool DS_ReadShort(int16_t* value)
{
    return g_reader.readBytes(value, sizeof(*value));
}

bool DS_ReadInt(int32_t* value)
{
    return g_reader.readBytes(value, sizeof(*value));
}

bool DS_ReadFloat(float* value)
{
    return g_reader.readBytes(value, sizeof(*value));
}

bool DS_ReadVector(Vector* value)
{
    // Stops at the first component that cannot be read; the components read before it are already
    // stored.
    return DS_ReadFloat(&value->x) && DS_ReadFloat(&value->y) && DS_ReadFloat(&value->z);
}

void DS_ReadNTString(char* buffer, size_t size)
{
    // A string with no terminator in the remaining bytes takes length = size, which forces the
    // fatal error. The read consumes the terminator too.
    const char* start = reinterpret_cast<const char*>(g_reader.data()) + g_reader.position();
    const void* terminator = g_reader.remaining() ? memchr(start, 0, g_reader.remaining()) : nullptr;
    size_t length = terminator ? static_cast<size_t>(static_cast<const char*>(terminator) - start) : size;
    if (length >= size)
        QTE_FatalError("DS_ReadNTString(): недостаточный размер буффера-приемника!");
    g_reader.readBytes(buffer, length + 1);
}

void QTE_InitQuickSerializer()
{
    // Starts from an empty writer, so DS_Reserve takes its capacity-zero branch and reserves the
    // initial 1,048,576 bytes.
    g_writer = ByteWriter();
    DS_Reserve(INITIAL_CAPACITY);
    ConRegisterCommand("test_qs", "Тестирование быстрого сериализатора", ConCmd_TestQuickSerializer);
    ConRegisterCommand("test_qsr", "Тестирование быстрого сериализатора", ConCmd_TestQuickRevert);
}

void QTE_FreeQuickSerializer()
{
    // Replacing the writer drops its buffer until the serializer is initialised again.
    g_writer = ByteWriter();
}

void QTE_TakeDocumentSnapshot(QTE_Document* document, const char* name)
{
    g_currentDocument = document;
    DS_Reset();

    uint32_t brushCount = 0;
    // The brushes are counted in a first pass because the count precedes the brush records in the
    // stream.
    for (QTE_SelectableObject* object : document->m_Objects)
        brushCount += object->Classify() == SO_BRUSH;
    DS_WriteByte(COMMAND_BRUSHES);
    DS_WriteInt(static_cast<int32_t>(brushCount));
    for (QTE_SelectableObject* object : document->m_Objects)
    {
        if (object->Classify() == SO_BRUSH)
            WriteBrush(static_cast<QTE_BrushObject*>(object));
    }
    DS_WriteByte(COMMAND_ENTITIES);
    DS_WriteInt(static_cast<int32_t>(document->m_Entities.count));
    for (QTE_Entity* entity : document->m_Entities)
        WriteEntity(entity);

    size_t size = DS_WrittenSize();
    // The payload sits directly after the header in one zeroed allocation. The document's snapshot
    // list holds it until a revert frees it.
    auto* snapshot = static_cast<qteDocumentSnapshot_s*>(calloc(1, sizeof(qteDocumentSnapshot_s) + size));
    if (!snapshot)
        QTE_FatalError("Память кончилась, приехали господа!");
    QTE_BoundedCopy(snapshot->name, sizeof(snapshot->name), name);
    snapshot->size = static_cast<int32_t>(size);
    memcpy(snapshot + 1, DS_WrittenData(), size);
    document->m_Snapshots.push_back(snapshot);
}

void QTE_RevertDocumentSnapshot(QTE_Document* document, int index)
{
    // An index outside the list does nothing, not even a selection reset.
    if (index < 0 || static_cast<uint32_t>(index) >= document->m_Snapshots.count)
        return;
    g_currentDocument = document;
    document->ResetSelection();
    qteDocumentSnapshot_s* snapshot = document->m_Snapshots[static_cast<uint32_t>(index)];
    // The snapshot leaves the list now and is freed at the end, whether or not every section was
    // read back.
    document->m_Snapshots.erase(static_cast<uint32_t>(index));
    DS_SetReadData(snapshot + 1, static_cast<size_t>(snapshot->size));

    // Brushes leave their groups and entities first, then the entities go; the world entity, terrain
    // and groups stay, since the stream does not carry them.
    for (int kind : {SO_BRUSH, SO_ENTITY})
    {
        // Walking from the end means a removal that shrinks the list does not skip the next
        // object.
        for (uint32_t i = document->m_Objects.count; i-- > 0;)
        {
            QTE_SelectableObject* object = document->m_Objects[i];
            if (object->Classify() == kind && object != document->m_pWorldspawn)
                document->RemoveObject(object);
        }
    }

    uint8_t command = 0;
    // Sections are replayed in stream order until no command byte is left.
    while (DS_ReadByte(&command))
    {
        bool complete = true;
        if (command == COMMAND_BRUSHES)
            complete = ReadBrushes();
        else if (command == COMMAND_ENTITIES)
            complete = ReadEntities();
        else
            QTE_FatalError("QTE_RevertDocumentSnapshot(): неизвестная комманда!");
        // A cut section stops the replay; objects already rebuilt stay in the document.
        if (!complete)
            break;
    }
    // Clears the reader before the snapshot's bytes are freed, so later reads find an empty
    // stream.
    DS_SetReadData(nullptr, 0);
    free(snapshot);
}
