/*
 * Holds the one registered colour access in a file-level pointer that the setter replaces and the
 * getter returns.
 */
#include "persistence/WireframeColours.h"

namespace
{
QTE_WireframeColourAccess* g_Access = nullptr;
}

void QTE_SetWireframeColourAccess(QTE_WireframeColourAccess* access)
{
    g_Access = access;
}

QTE_WireframeColourAccess* QTE_GetWireframeColourAccess()
{
    return g_Access;
}
