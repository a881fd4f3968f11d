#pragma once

// Registers the eight tools, newly made, in the order brush, camera, magnify, select, clipper, vertex,
// terrain, point entity; the registry owns them until QTE_ShutdownTools.
void QTE_InitTools();
