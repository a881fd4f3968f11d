#pragma once

// Keeps Mesa's driver loaded for the whole process: its small leaks would otherwise be reported from an
// unloaded module that no suppression can name. Every test main calls it first.
void KeepMesaDriverLoaded();
