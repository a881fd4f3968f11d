#pragma once

class MapTextOutput;
struct MapExportBlocks;
struct MapImportArrays;
struct SerializerInterface;

// A .map dialect as the serializer slots it shares with the other dialects need it.
struct MapTextDialect
{
    // Reads the file into the arrays; false only when the load cannot start.
    bool (*load)(const char* path, MapImportArrays& arrays);
    // Writes the whole file's text from what the host handed over; the document is the host's handle.
    void (*write)(MapTextOutput& out, const MapExportBlocks& records, void* document);
    const char* filterPattern;
    const char* filterDescription;
    // Whether the dialect takes the host's document (SI_SetDocument).
    bool takesDocument;
};

// Stores the slots of a text .map plug-in: import arrays handed out without copying and kept until the
// next load (nothing to release, nothing to end), the host's export blocks written by SI_CloseWrite
// as a stream through a temporary file. The dialect must outlive the library's use of the table.
void MapTextSerializer_Fill(SerializerInterface* table, const MapTextDialect* dialect);
