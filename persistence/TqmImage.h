#pragma once

#include "persistence/WireframeColours.h"
#include "plugins/plugin_api/ExchangeRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One (u, v) pair of a terrain grid; an array of them is handed out as float (*)[2].
struct QTE_TqmTexCoord
{
    float uv[2];
};

// A map file checked whole and turned into exchange records. The pointers inside the records point
// into the arrays beside them, so the image is neither copied nor moved once decoded.
struct QTE_TqmImage
{
    QTE_TqmImage() = default;
    QTE_TqmImage(const QTE_TqmImage&) = delete;
    QTE_TqmImage& operator=(const QTE_TqmImage&) = delete;

    std::vector<Vector> points;
    std::vector<ExchangeFace> faces;
    std::vector<ExchangeBrush> brushes;
    std::vector<ExchangeKeyValue> pairs;
    std::vector<ExchangeEntity> entities;
    std::vector<ExchangeGroup> groups;
    std::vector<ExchangeTerrainBrush> terrainBrushes;
    std::vector<Vector> terrainVertices;
    std::vector<Vector> terrainNormals;
    std::vector<QTE_TqmTexCoord> terrainTexCoords;
    std::vector<uint16_t> terrainIndices;
    std::vector<ExchangeTerrainFace> terrainFaces;
    // Set only by files of the version that added the map information, when they carry one.
    bool hasMapInfo = false;
    ExchangeMapInfo mapInfo{};
    std::vector<QTE_WireframeColour> colours;
};

// Checks the header, the directory and every index, count and range of the file's bytes (magic
// already checked) and decodes them into the image. On a damaged file answers false with the problem
// in words; nothing is read outside the bytes given.
bool QTE_DecodeTqmImage(const uint8_t* bytes, size_t size, QTE_TqmImage& image, std::string& problem);
