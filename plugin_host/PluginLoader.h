#pragma once

#include <string>
#include <vector>

class QTE_BasicPlugin;

// Fills the host table and loads every plugins/*.so of the program folder. Once, on the
// initialization thread, after the built-in serializer is registered and the textures browser's view
// exists.
void QTE_LoadAllPlugins();
// Loads every entry matching the pattern whose name does not begin with ".", sorted by name bytes so
// that the order is the same on every machine; a relative pattern lies in the program folder. -1 when
// nothing matches, else 0.
int QTE_LoadPluginsMatching(const char* pattern);
// Loads one library (a relative path lies in the program folder), asks what it can do and registers
// it in the plug-in lists, with Export and Import items and serializers for a map format. A library
// that lacks an entry point its capabilities need is released with a message and nothing of it is
// registered.
void QTE_LoadPlugin(const char* path);
// The plug-ins that could not be loaded since the last call, one line each naming the file and why; the
// list is emptied. For the start-up to say them on the screen.
std::vector<std::string> QTE_TakePluginLoadProblems();
// Plugin_Shutdown of every loaded library, then its record is deleted, which releases the library;
// the lists are left empty. After the serializer registry is freed.
void QTE_UnloadAllPlugins();

// Opens the plug-in's own settings (Plugin_Config) and returns true; a plug-in without settings gets a
// message box saying so and false. storedChange, when given, says whether the plug-in stored a changed
// configuration while they were open (looking and closing is no change).
bool QTE_ConfigurePlugin(QTE_BasicPlugin* plugin, bool* storedChange = nullptr);
