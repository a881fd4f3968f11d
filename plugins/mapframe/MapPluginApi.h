#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DataBlock;
struct PluginApi;
struct qte_file_filter_s;

// What every map-format plug-in keeps and does alike: the host table it was given, its exported texts,
// its file filter, and its messages. Each plug-in library links its own copy, so each keeps its own
// table.

// Keeps the host table for the library's whole life (Plugin_CopyApi); null until then.
void MapPlugin_KeepApi(PluginApi* api);
PluginApi* MapPlugin_Api();

// Copies the text with its terminating zero into the host's buffer and returns its length plus one
// (Plugin_Description, Plugin_GetShortFormatName).
int32_t MapPlugin_CopyText(char* out, const char* text);

// Writes the pattern at byte 0 and the description at byte 32 of the filter (SI_GetFilter).
bool MapPlugin_WriteFilter(qte_file_filter_s* filter, const char* pattern, const char* description);

// SI_ReleaseData of a plug-in that hands each block out in its own malloc allocation: frees it and
// leaves the block empty.
void MapPlugin_FreeBlock(DataBlock* block);

// Formats the message into one static buffer and prints it through pApi_Print as it stands, so a "%"
// in the result is not formatted again. A message longer than 32767 bytes is cut there. Also the
// tokenizer's print callback.
void PluginPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Asks the program for a message box (QTE_HostMessageBox, found at run time); a program without it gets
// the caption and the text through pApi_Print instead.
void PluginMessageBox(const char* caption, const char* text, int32_t icon);

// A message box of the heading and the lines as a list; a long list names its first dozen and counts
// the rest, which the console holds. Nothing when there are no lines.
void PluginListBox(const char* caption, const std::string& heading, const std::vector<std::string>& lines,
                   int32_t icon);
