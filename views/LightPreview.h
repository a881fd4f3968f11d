#pragma once

// The light and shadow preview of lighted 3D views. Started by the GL start-up after the shaders,
// with the shared context current; it switches itself off for good when the driver lacks buffer
// mapping, framebuffer objects or GLSL programs.
void QTE_LSR_Init();
void QTE_LSR_Shutdown();
// Framebuffer objects, buffer objects and GLSL shaders are all there.
bool QTE_LSR_IsAvailable();
