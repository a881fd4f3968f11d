#include "scripting/LuaLibraries.h"

#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/ObjectProvider.h"
#include "document/SelectableObject.h"
#include "scripting/LuaArguments.h"

#include <lua.hpp>

namespace
{
// The object chosen in the main window, made in the box (mins, maxs) and selected alone; the gizmo stays
// as it is shown. The run's history step records it.
int CreatePrimitiveBrush(lua_State* state)
{
    const Vector maxs = QTE_LuaGetVector(state, "CreatePrimitiveBrush");
    const Vector mins = QTE_LuaGetVector(state, "CreatePrimitiveBrush");
    QTE_Document* document = QTE_LuaActiveDocument(state, "CreatePrimitiveBrush");
    QTE_LuaRequireInWorld(state, document, mins, "CreatePrimitiveBrush");
    QTE_LuaRequireInWorld(state, document, maxs, "CreatePrimitiveBrush");
    document->ClearSelection();
    document->m_pBoxGizmo->m_vMins = mins;
    document->m_pBoxGizmo->m_vMaxs = maxs;
    QTE_ObjectPanel* panel = QTE_GetObjectPanel();
    QTE_ObjectProvider* provider = panel->ChosenProvider();
    if (QTE_SelectableObject* object =
            provider ? provider->CreateObject(panel->ChosenObject(), document->m_pBoxGizmo) : nullptr)
    {
        document->AddObject(object);
        // The gizmo's handles stand around it: what is drawn as selected is what the commands take.
        object->m_bSelected = true;
        document->m_Selection.push_back(object);
    }
    return 0;
}

const luaL_Reg g_BrushWork[] = {{"CreatePrimitiveBrush", CreatePrimitiveBrush}, {nullptr, nullptr}};
} // namespace

void QTE_LuaRegisterBrushWork(lua_State* state)
{
    luaL_register(state, "BrushWork", g_BrushWork);
    lua_pop(state, 1);
}
