#pragma once

#include "tests/support/RmfBuilder.h"

#include <string>
#include <vector>

// One room of six solids (floor, ceiling and four walls around 256 x 256 x 128), to be written in the
// map formats the import plug-ins read.
std::vector<RmfBuilder::Object> RoomSolids();

// The solids as a VMF world block: one side per face with its plane, material, axes, rotation and a
// lightmap scale of 16.
std::string VmfWorldText(const std::vector<RmfBuilder::Object>& solids);
