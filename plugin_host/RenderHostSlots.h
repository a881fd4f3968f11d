#pragma once

#include "core/common/MiniVector.h"
#include "plugins/plugin_api/RenderRecords.h"

#include <cstdint>

struct PictavoImage;
struct qte_texture_s;
struct qte_textures_category_s;

// The render type of the viewport being drawn (1 to 7): the views set it for the length of a frame and
// put it back to 1 after it. GUI thread only.
extern int32_t g_iCurrentRenderType;

// pApi_GetDocumentWads: the distinct categories of the document's textures, in registry order, each
// built-in texture that faces use followed by the first texture plug-in category holding its name;
// rebuilt in the document's own list; an empty list of the host's for a null document.
MiniVector<qte_textures_category_s*>* QTE_pApi_GetDocumentWads(void* document);
// reHost_GetCamera: null without an active document or viewport; the model browser's camera while it is
// visible; otherwise the active viewport's four view vectors, copied into one record of the host's.
const re_camera_s* QTE_pApi_GetCamera();
// reHost_GetViewState: the model browser's two values while it is visible; otherwise the active
// viewport's last frame duration and its own time (seconds); nothing written without one.
void QTE_pApi_GetViewState(float* frameTime, float* time);
// reHost_GetRenderMode: g_iCurrentRenderType.
int32_t QTE_pApi_GetRenderMode();
// pApi_LoadImage: the image library's picture of the name, from the data or, when it is null, from the
// file of that name; the name "Emo" without data is the host's missing-texture picture, a new load of
// its own file (null while there is none), never a file named "Emo".
PictavoImage* QTE_pApi_LoadImage(const char* name, const void* data, int32_t size);
// reHost_LoadTexture: loads the texture at once under the GL lock, for the active document; without
// one the texture is loaded from its own path through the image library. The record's image is always
// its own, for the plug-in to give back: in place of the shared missing-texture picture, a new load of
// it.
void QTE_pApi_LoadTexture(qte_texture_s* texture);
// reHost_GetWorld: the active document's world handle; null without an active document.
ReWorldHandle QTE_pApi_GetWorld();
