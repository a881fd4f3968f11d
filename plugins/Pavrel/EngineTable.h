#pragma once

struct ReEngineInterface;
struct ReHostInterface;

// The exchange of tables with the host: fills the GL entry-point table when a context is current,
// keeps the host's table and hands out the engine's 20-slot table, the same for the library's whole
// life. Returns the host's table.
ReHostInterface* RE_ExchangeInterfaces(ReEngineInterface** engine, ReHostInterface* host);

// Destroys every game context with what it holds; the plug-in starts afresh afterwards.
void RE_ShutdownEngine();
