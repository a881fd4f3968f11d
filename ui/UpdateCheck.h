#pragma once

// Starts the check for a newer version in the background, as the options ask at every start. The
// updates window's downloader is not part of the editor yet: nothing is checked.
void QTE_StartUpdateCheck();
