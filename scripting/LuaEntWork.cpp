#include "scripting/LuaLibraries.h"

#include "core/ConsoleOutput.h"
#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/FGDLoader.h"
#include "scripting/LuaArguments.h"
#include "scripting/ScriptRunStep.h"

#include <lua.hpp>

#include <string>
#include <strings.h>

namespace
{
// What a key record holds of a text, its terminator aside.
constexpr size_t MAX_KEY_TEXT = sizeof(qteObjectKeyValue_s::value) - 1;

// The entity with the id; null, with the function's message, when there is none.
QTE_Entity* FindEntity(QTE_Document* document, int id, const char* name)
{
    QTE_SelectableObject* object = document->FindObjectById(id);
    if (!object)
    {
        QTE_Printf("%s(): объект с индексом %d не найден\n", name, id);
        return nullptr;
    }
    if (object->Classify() != SO_ENTITY)
    {
        QTE_Printf("%s(): объект с индексом %d не является энтитей\n", name, id);
        return nullptr;
    }
    return static_cast<QTE_Entity*>(object);
}

// An entity of the class at the origin; its id, or nothing when the game lacks the class.
int CreateEntity(lua_State* state)
{
    const Vector origin = QTE_LuaGetVector(state, "CreateEntity");
    const std::string className = QTE_LuaPopString(state);
    QTE_Document* document = QTE_LuaActiveDocument(state, "CreateEntity");
    QTE_LuaRequireInWorld(state, document, origin, "CreateEntity");
    QTE_ObjectClassDescriptor* objectClass =
        document->m_pFGDLoader ? document->m_pFGDLoader->FindClass(className.c_str()) : nullptr;
    if (!objectClass)
    {
        QTE_Printf("CreateEntity(): неизвестный класс %s\n", className.c_str());
        return 0;
    }
    auto* entity = new QTE_Entity;
    entity->SetClass(objectClass, QTE_Entity::AddedKeys::STAGED_OR_DEFAULT);
    entity->SetOrigin(origin);
    document->AddEntity(entity);
    lua_pushnumber(state, entity->m_iObjectId);
    return 1;
}

int SetEntityKey(lua_State* state)
{
    const std::string value = QTE_LuaPopString(state);
    const std::string key = QTE_LuaPopString(state);
    const int id = QTE_LuaPopInt(state);
    QTE_Document* document = QTE_LuaActiveDocument(state, "SetEntityKey");
    QTE_Entity* entity = FindEntity(document, id, "SetEntityKey");
    if (!entity)
        return 0;
    // A cut key would name another key, and a cut value would be a wrong one.
    if (key.size() > MAX_KEY_TEXT || value.size() > MAX_KEY_TEXT)
    {
        QTE_Printf("SetEntityKey(): ключ или значение длиннее %d байт\n", static_cast<int>(MAX_KEY_TEXT));
        return 0;
    }
    // A class name is the entity's one class name, as an import reads it: a class the game knows is bound
    // in place of the key; an entity with a class keeps it rather than take a name the game does not know.
    if (strcasecmp(key.c_str(), "classname") == 0 && entity != document->m_pWorldspawn)
    {
        QTE_ObjectClassDescriptor* objectClass =
            document->m_pFGDLoader ? document->m_pFGDLoader->FindClass(value.c_str()) : nullptr;
        if (!objectClass && entity->m_pClass)
        {
            QTE_Printf("SetEntityKey(): неизвестный класс %s\n", value.c_str());
            return 0;
        }
        if (objectClass)
        {
            QTE_ScriptRunStep::BeforeKeyChange(entity);
            entity->BindClassInPlaceOfKey(objectClass, QTE_Entity::AddedKeys::EMPTY);
            entity->SetColor(objectClass->m_vColor);
            document->MarkModified();
            return 0;
        }
    }
    QTE_ScriptRunStep::BeforeKeyChange(entity);
    const int index = entity->FindKey(key.c_str());
    if (index >= 0)
        entity->SetKeyValue(index, value.c_str());
    else
        entity->AppendKey(key.c_str(), value.c_str(), nullptr);
    document->MarkModified();
    return 0;
}

int SynchronizeRenderKeys(lua_State* state)
{
    const int id = QTE_LuaPopInt(state);
    QTE_Document* document = QTE_LuaActiveDocument(state, "SynchronizeRenderKeys");
    QTE_Entity* entity = FindEntity(document, id, "Synchronize_RenderKeys");
    if (!entity)
        return 0;
    // A position beyond the world is refused as a vector argument is, before anything moves.
    Vector origin;
    if (entity->OriginKeyPoint(&origin))
        QTE_LuaRequireInWorld(state, document, origin, "SynchronizeRenderKeys");
    QTE_ScriptRunStep::BeforeKeyChange(entity);
    entity->ReadKeyValues();
    return 0;
}

const luaL_Reg g_EntWork[] = {{"CreateEntity", CreateEntity},
                              {"SetEntityKey", SetEntityKey},
                              {"SynchronizeRenderKeys", SynchronizeRenderKeys},
                              {nullptr, nullptr}};
} // namespace

void QTE_LuaRegisterEntWork(lua_State* state)
{
    luaL_register(state, "EntWork", g_EntWork);
    lua_pop(state, 1);
}
