#pragma once

#include "core/common/MiniVector.h"

#include <cstdint>

class QTE_Document;
class QTE_ObjectClassDescriptor;
class QTE_RePlugin;
struct qte_game_cfg_s;

// The entity classes of one game. Every collection registers itself when made and is deleted only by
// QTE_FreeGameClassesLoaders at shutdown, so documents and windows may keep pointers to it.
class QTE_GameClassesLoader
{
public:
    // Render plug-in and game configuration of the document (either may be absent).
    explicit QTE_GameClassesLoader(QTE_Document* document);
    // The configuration's render-engine plug-in, when one of its identity is loaded.
    explicit QTE_GameClassesLoader(const qte_game_cfg_s* config);
    // Deletes the classes; does not leave the registry.
    virtual ~QTE_GameClassesLoader();
    QTE_GameClassesLoader(const QTE_GameClassesLoader&) = delete;
    QTE_GameClassesLoader& operator=(const QTE_GameClassesLoader&) = delete;

    // The first class, in list order, whose name hash equals that of the name; null when none.
    QTE_ObjectClassDescriptor* FindClass(const char* name) const;

    // Asked for the model index of classes with a model; may be null. Not owned.
    QTE_RePlugin* m_pRenderPlugin = nullptr;
    // Sorted by name (byte order) once loading ends; owned.
    MiniVector<QTE_ObjectClassDescriptor*> m_Classes;
    // ElfHash of the configuration's m_szOriginalFileName.
    uint32_t m_uGameKey = 0;

protected:
    // Byte order of the names, as strcmp.
    void SortClasses();

private:
    void Register();
};

// Every collection ever made, in registration order.
extern MiniVector<QTE_GameClassesLoader*> g_GameClassesLoaders;

// The first registered collection made for the configuration of that file name; null when none.
QTE_GameClassesLoader* QTE_FindGameClassesLoader(const char* configFileName);
// Deletes every registered collection and empties the registry (shutdown).
void QTE_FreeGameClassesLoaders();
// Takes the collection out of the registry and deletes it (one made for a configuration that is not
// loaded, read again by its maker); nothing when the registry no longer holds it (freed at shutdown).
void QTE_ReleaseGameClassesLoader(QTE_GameClassesLoader* loader);
