#pragma once

#include <cstdint>

struct ReHostInterface;
struct re_camera_s;

// What the host told at the start of the frame being drawn. The camera is the host's record, valid for
// the frame; null while no document view is active, and then nothing that needs it is drawn.
struct re_frame_state_s
{
    const re_camera_s* camera = nullptr;
    int32_t renderMode = 1; // the viewport's render type
    float frameTime = 0.0f; // seconds
    float viewTime = 0.0f;  // seconds; drives sprite animation
};

const re_frame_state_s& RE_FrameState();

// The host's render table, kept from the exchange of tables; null before it.
void RE_KeepHost(ReHostInterface* host);
ReHostInterface* RE_Host();

// Captures the camera, the render mode and the view's times from the host.
void RE_BeginFrame();

// Changes the render mode for the rest of the frame: a model drawn as a world changes it for its draw
// and puts it back.
void RE_SetRenderMode(int32_t mode);
