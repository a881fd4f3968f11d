#pragma once

#include "tests/support/AppDirectoryScope.h"
#include "tests/support/MapDocumentFixture.h"

#include <cstddef>
#include <cstdint>

class QTE_Serializer;

// The set-up of a target that loads maps, made once per process: a program folder of its own and new
// documents of the test fixture's game (with the built-in serializers registered); with a plug-in name,
// that plug-in of the built program is loaded as the editor loads it and its serializer is used.
class FuzzMaps
{
public:
    FuzzMaps();
    FuzzMaps(const char* plugin, uint32_t uid);

    // Writes the bytes as the file of that name and loads it into a new document through the serializer
    // (chosen by the name's extension when there is none), then checks the document: an accepted file
    // must give a consistent map, a refused one must leave it as new.
    void Load(const uint8_t* data, size_t size, const char* fileName);

    // Unloads the plug-ins at exit, after the serializers that wrap them are gone.
    struct LoadedPlugins
    {
        ~LoadedPlugins();
    };

    AppDirectoryScope app;
    LoadedPlugins plugins;
    MapDocumentFixture maps;
    QTE_Serializer* serializer = nullptr;
};
