#pragma once

#include <cstdint>

struct SerializerInterface;

// The plug-in's map-format side for compiled Half-Life maps: stores its slots into the zeroed table.
void BspFillSerializer(SerializerInterface* table);

// The record type the host selected for the next put or get; only entities are acted on.
int32_t BspSelectedType();
