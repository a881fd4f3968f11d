#pragma once

// The functions of the console's built-in commands (the console window registers them, with its own
// clear command).

// exit: ends the process at once with exit code 1.
void ConCmdExit();
// count_textures: the faces using each texture of the active document.
void ConCmdCountTextures();
// gl_info: the GL strings, limits and extensions of the current context.
void ConCmdGlInfo();
// key_names: the name of every virtual-key code.
void ConCmdKeyNames();
