#pragma once

#include "plugins/plugin_api/TextureRecords.h"

// The textures that exist without any texture plug-in: the built-in category of 26 editor textures
// (tool textures and plain colours, under textures/dev/), three named textures with roles of their
// own, and the 16-frame loading animation that stands in for textures not uploaded yet. All of it is
// made on the GUI thread by DevTex_Init, after the background loader has started, and freed by
// DevTex_Shutdown, after it has stopped and before the image library is unloaded.

// The built-in category "<Cлужебные>"; its textures load from their own paths in the background.
extern qte_textures_category_s* g_DevTexCategory;
// "EMO": the missing-texture picture, textures/dev/emo_checkers.png.
extern qte_texture_s* g_EmoTexture;
// "TerrainToolArea": the terrain tool's area marker, textures/zone.png.
extern qte_texture_s* g_TerrainToolAreaTexture;
// "GenericCircle": a circle the views draw as a camera-facing square, textures/circle.png.
extern qte_texture_s* g_GenericCircleTexture;
// The 16 frames of textures/anim_loading/01.png to 16.png, loaded at once.
extern PictavoImage** g_LoadingFrames;

void DevTex_Init();
void DevTex_Shutdown();
qte_textures_category_s* DevTex_Category();

// Advances the animation by one frame and binds it to GL_TEXTURE_2D (enabled). The position runs 1 to
// 15 and wraps to 1, so the frames of files 02 to 16 cycle and file 01 is never shown.
void DevTex_BindLoadingFrame();

// The image that stands in for a texture no texture plug-in can load: the missing-texture texture's
// own, shared, loaded by DevTex_Init; null before it, or when the picture could not be loaded.
PictavoImage* DevTex_MissingTextureImage();

// The steps of DevTex_Init and DevTex_Shutdown.
void DevTex_AddTexture(const char* path);
void DevTex_AddBuiltins();
qte_texture_s* DevTex_MakeNamedTexture(const char* path, const char* name);
// "EMO", loaded at once under the GL lock rather than queued.
qte_texture_s* DevTex_MakeMissingTexture();
void DevTex_FreeNamedTexture(qte_texture_s* texture);
// Loads the frames under the GL lock, since the loader may be uploading at the same time.
void DevTex_LoadAnimation();
void DevTex_FreeAnimation();
