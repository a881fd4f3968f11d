// A document's snapshot stream put back in place of its brushes and entities.

#include "document/Document.h"
#include "document/GameClassesLoader.h"
#include "fuzz/support/DocumentCheck.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzMaps.h"
#include "persistence/DocumentSnapshot.h"

#include <cstdlib>
#include <cstring>

namespace
{
constexpr uint8_t COMMAND_BRUSHES = 1;
constexpr uint8_t COMMAND_ENTITIES = 4;
constexpr size_t NAME_SIZE = 256;
constexpr size_t FACE_FIELDS = 2 * 4;         // flags, point count
constexpr size_t TEXTURE_FIELDS = 2 + 11 * 4; // lightmap scale, axes, shifts, scales, rotation
constexpr size_t POINT_BYTES = 28;            // point, texture coordinate, axis projection
constexpr size_t OBJECT_FIELDS = 3 * 4 + 2;   // colour, face or key count

// The stream is the editor's own memory: a command it never writes or a string longer than the reader's
// buffer ends the program on purpose. Such inputs are passed over; everything else (counts, cuts,
// numbers) is the reader's to handle.
class StreamShape
{
public:
    StreamShape(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool Sound()
    {
        while (m_at < m_size)
        {
            const uint8_t command = m_data[m_at++];
            if (command != COMMAND_BRUSHES && command != COMMAND_ENTITIES)
                return false;
            int32_t count = 0;
            if (!Take(&count, 4))
                return true;
            for (int32_t i = 0; i < count; ++i)
            {
                int16_t parts = 0;
                if (!Skip(OBJECT_FIELDS - 2) || !Take(&parts, 2))
                    return true;
                for (int16_t p = 0; p < parts; ++p)
                {
                    const bool whole = command == COMMAND_BRUSHES ? Face() : String() && String();
                    if (!whole)
                        return m_sound;
                }
            }
        }
        return true;
    }

private:
    bool Take(void* out, size_t n)
    {
        if (m_size - m_at < n)
            return false;
        memcpy(out, m_data + m_at, n);
        m_at += n;
        return true;
    }
    bool Skip(size_t n)
    {
        if (m_size - m_at < n)
            return false;
        m_at += n;
        return true;
    }
    // False at the stream's end; a string that runs off the end or past the buffer is not sound.
    bool String()
    {
        if (m_at >= m_size)
            return false;
        const void* zero = memchr(m_data + m_at, 0, m_size - m_at);
        const size_t length = zero ? static_cast<const uint8_t*>(zero) - (m_data + m_at) : NAME_SIZE;
        if (length >= NAME_SIZE)
        {
            m_sound = false;
            return false;
        }
        m_at += length + 1;
        return true;
    }
    bool Face()
    {
        int32_t header[2] = {};
        if (!Take(header, FACE_FIELDS) || !String() || !Skip(TEXTURE_FIELDS))
            return false;
        if (header[1] < 0 || static_cast<uint64_t>(header[1]) * POINT_BYTES > m_size - m_at)
            return false;
        m_at += static_cast<size_t>(header[1]) * POINT_BYTES;
        return true;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
    bool m_sound = true;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzMaps maps;
    if (!StreamShape(data, size).Sound())
        return -1;
    std::unique_ptr<QTE_Document> document = maps.maps.NewDocument();
    MapDocumentFixture::AddBox(document.get(), Vector(0, 0, 0), Vector(64, 64, 64));
    MapDocumentFixture::AddEntity(document.get(), "light", Vector(32, 32, 100));
    auto* snapshot = static_cast<qteDocumentSnapshot_s*>(calloc(1, sizeof(qteDocumentSnapshot_s) + size));
    snapshot->size = static_cast<int32_t>(size);
    if (size)
        memcpy(snapshot + 1, data, size);
    document->m_Snapshots.push_back(snapshot);
    QTE_RevertDocumentSnapshot(document.get(), 0);
    // The stream carries the document's own numbers bit for bit: whether they are finite is the
    // business of the reader that first made them.
    FuzzCheckDocument(*document, false);
    document.reset();
    QTE_FreeGameClassesLoaders();
    return 0;
}
