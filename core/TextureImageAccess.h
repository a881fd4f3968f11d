#pragma once

#include "plugins/plugin_api/TextureRecords.h"

// A catalogue texture's load state and image are shared between the GUI thread and the background
// loader; the record's layout is fixed, so both are reached through atomic references to its fields.

// Moves the texture to QTE_TEXTURE_LOADED unless it is there already. True for the one caller that made
// the move: it, and no one else, loads the texture.
bool QTE_ClaimTexture(qte_texture_s* texture);
// Moves the texture from QTE_TEXTURE_NOT_REQUESTED to QTE_TEXTURE_QUEUED; false when it was not there.
bool QTE_MarkTextureQueued(qte_texture_s* texture);
// Moves the texture from QTE_TEXTURE_QUEUED back to QTE_TEXTURE_NOT_REQUESTED, when it is there.
void QTE_UnmarkTextureQueued(qte_texture_s* texture);
int32_t QTE_TextureLoadState(const qte_texture_s* texture);

// Publishes a finished image (release), so a thread that sees the pointer sees the whole upload.
void QTE_PublishTextureImage(qte_texture_s* texture, PictavoImage* image);
// The published image (acquire), or null while there is none.
PictavoImage* QTE_TextureImage(const qte_texture_s* texture);
