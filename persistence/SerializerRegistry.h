#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QTE_Serializer;

// Every serializer of the process in registration order; the registry owns them.
using TSerializersList = std::vector<QTE_Serializer*>;

// Empties the list (entries present are dropped, not deleted) and registers the built-in map file
// serializer, which therefore always stands first.
void QTE_InitSerializers();
// Appends; the registry takes ownership. The same identity may stand twice.
void QTE_RegisterSerializer(QTE_Serializer* serializer);
// The first serializer whose mask equals the given one without regard to letter case, or null.
QTE_Serializer* QTE_FindSerializerByMask(const char* mask);
// The first serializer with the identity, or null. Identity 0 is the built-in map file serializer.
QTE_Serializer* QTE_FindSerializerByUID(uint32_t uid);
// Deletes every serializer and releases the list. Runs before the plug-ins they wrap are unloaded.
void QTE_FreeSerializers();

// The mask a path is looked up by: "*" and the file name's extension, dot included, as the path
// spells it; "*" alone for a name without one.
std::string QTE_SerializerMaskOfPath(const char* path);
