#pragma once

#include "core/common/MiniVector.h"

#include <cstdint>

class CShaderProgram;
class QTE_DocTexture;
class QTE_Entity;
class QTE_FBOBuffers;
class QTE_LSRBuffer;
struct Vector;
struct Vector2D;
struct cvar_s;

// The light and shadow preview of lighted 3D views: the faces and lights collected while the document
// draws a frame are lit light by light with omnidirectional shadow maps. Started by the GL start-up
// after the shaders, with the shared context current; it switches itself off for good when the driver
// lacks buffer mapping, framebuffer objects or GLSL programs. GUI thread only.

// The process-wide state. Buffers, lists and sets exist only while the preview is available.
struct QTE_LSRState
{
    bool available = false;
    // Off from the start of a frame's shadow work to its end.
    bool collectingLights = true;
    // Texels per cube face.
    int shadowMapSize = 0;
    // The most render-target sets the pool holds: 64, or the pool size variable when that is larger.
    uint32_t poolLimit = 0;
    CShaderProgram* shadowProgram = nullptr;
    CShaderProgram* diffuseProgram = nullptr;
    int32_t shadowLightPosition = -1;
    int32_t shadowLightRadius = -1;
    int32_t diffuseLightPos = -1;
    int32_t diffuseLightRadius = -1;
    int32_t diffuseLightColor = -1;
    cvar_s* shadowMapSizeVar = nullptr;
    cvar_s* testVar = nullptr;
    cvar_s* polyOffsetFactorVar = nullptr;
    cvar_s* polyOffsetValueVar = nullptr;
    cvar_s* poolSizeVar = nullptr;
    cvar_s* updateVar = nullptr;
    QTE_LSRBuffer* sceneBuffer = nullptr;
    QTE_LSRBuffer* shadowBuffer = nullptr;
    // The one QTE_LSR_AddGeometry fills: the scene buffer except during the shadow work.
    QTE_LSRBuffer* currentBuffer = nullptr;
    // Not owned.
    MiniVector<QTE_Entity*> lights;
    // Owned; set i serves light slot i.
    MiniVector<QTE_FBOBuffers*> pool;
};

// What the objects read while they draw: LIGHT_PASS_SHADOW (0) during the shadow maps, LIGHT_PASS_SCENE
// (1) while the preview draws entities into the view, LIGHT_PASS_OUTSIDE (2) otherwise.
extern int QTE_LSR_Pass;

void QTE_LSR_Init();
// Frees the buffers, the lights list and the render-target sets; the shared context must be current.
void QTE_LSR_Shutdown();
// Framebuffer objects, buffer objects and GLSL shaders are all there.
bool QTE_LSR_IsAvailable();
const QTE_LSRState& QTE_LSR_GetState();
// Queues a light of intensity above 1 for the frame's shadow maps while lights are collected.
void QTE_LSR_AddLight(QTE_Entity* light);
// Appends a face's polygon to the current geometry buffer.
void QTE_LSR_AddGeometry(QTE_DocTexture* texture, const Vector* positions, const Vector2D* texCoords,
                         int count);
// The lighting of the active document's current viewport when it is a lighted one.
void QTE_LSR_Render();
// Makes render-target sets until there is one per light slot (up to the pool limit).
void EnsurePool();
// Loads the model-view matrix that looks from the light through cube face (0 +X, 1 -X, 2 +Y, 3 -Y,
// 4 +Z, 5 -Z) as GL samples that face.
void LoadCubeFaceMatrix(int face, const Vector& lightPosition);
