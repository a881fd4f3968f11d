#pragma once

class QTE_BasicPlugin;

// A map-format plug-in's item in File > Export or File > Import, captioned with its short format name
// ("Формат-анонимус" without one), and its serializer adapter, registered at once. The item is made on
// the GUI thread (queued there from the loading thread).
void QTE_AddExportMenuItem(QTE_BasicPlugin* plugin);
void QTE_AddImportMenuItem(QTE_BasicPlugin* plugin);

// The items' clicks. Export saves the active document under a name chosen in the save dialog; Import
// makes a new document window (the New command) and loads the file chosen in the open dialog into it,
// and stops when no window was made. A name without extension gets the plug-in's.
void QTE_ExportThroughPlugin(QTE_BasicPlugin* plugin);
void QTE_ImportThroughPlugin(QTE_BasicPlugin* plugin);
