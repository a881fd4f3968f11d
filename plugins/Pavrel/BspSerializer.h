#pragma once

struct SerializerInterface;

// The plug-in's map-format side for compiled Half-Life maps: stores its slots into the zeroed table.
void BspFillSerializer(SerializerInterface* table);
