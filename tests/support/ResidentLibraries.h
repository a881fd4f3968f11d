#pragma once

// Keeps the shared libraries the tests load again and again resident for the whole process, so that
// the leak checker at exit never meets what an unloaded module left behind:
// - Mesa's driver, whose small leaks would be reported from a module no suppression can name;
// - the image library, whose per-thread decoder state would be left as a dangling thread-local block
//   that crashes the leak checker's thread scan once the library is unloaded.
// Every test main calls it first.
void KeepLibrariesLoaded();
