#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class QTE_Document;

// What the map statistics window shows of a document.
struct QTE_MapStatistics
{
    int32_t brushes = 0;
    int32_t brushFaces = 0;
    int32_t brushVerts = 0;
    uint32_t terrains = 0;
    uint32_t terrainFaces = 0;
    int32_t terrainVerts = 0;
    int32_t brushEnts = 0;
    int32_t pointEnts = 0;
    uint32_t uniqueTextures = 0;
    // Width × height summed over the document textures; 64 bits, as many large textures overflow 32.
    uint64_t texturePixels = 0;
    // The categories of the document textures, in order of first use.
    QStringList categories;
    QString source;
    uint32_t editTimeMs = 0;
};

// Counts the document's objects and textures and reads its map information record, whose editing time
// first takes the time spent since the last heartbeat.
QTE_MapStatistics QTE_ComputeMapStatistics(QTE_Document* document);

// Pixels in millions (2^20) with two decimals, then " Мб.".
QString QTE_TextureMemoryText(uint64_t pixels);
// Hours, minutes and seconds of the milliseconds, two digits at least each: "01:02:05", "90:00:00".
QString QTE_EditTimeText(uint32_t ms);
