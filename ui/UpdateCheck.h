#pragma once

// Starts a check of the update package in the background, as the options ask at every start: the
// updates window's check, which offers the download when the window is hidden and updates were found.
void QTE_StartUpdateCheck();
