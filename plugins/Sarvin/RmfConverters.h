#pragma once

#include "plugins/plugin_api/ExchangeRecords.h"

#include <vector>

class RmfWorld;

// One converter per record type: each fills the block with a new allocation (malloc; the caller frees it)
// and leaves the block untouched when the world has no record of the type.

// Plane faces in face-list order, face value 16.
void RmfConvertFaces(const RmfWorld& world, DataBlock* block);
// One brush per solid with faces, in solid-list order: a solid with no faces has no first face.
void RmfConvertBrushes(const RmfWorld& world, DataBlock* block);
// Fills pairTable from the world's pair list when it is empty (the entities point into it, so it is kept
// until the load ends), then one entity per entity of the list.
void RmfConvertEntities(const RmfWorld& world, std::vector<ExchangeKeyValue>& pairTable, DataBlock* block);
// Every group named "Ололо", visible, its colour bytes as floats 0 to 255.
void RmfConvertGroups(const RmfWorld& world, DataBlock* block);
