#pragma once

// A settings file of the program folder that could not be read whole is about to be replaced by the
// values the editor holds; keeps a copy of it beside as "<name>.bad" and adds a start-up notice saying so.
void QTE_KeepDamagedSettingsFile(const char* name);
