#pragma once

#include <QString>

#include <string>

// An entity key of type sound names a file of the game's "sound/" folder by its path inside that
// folder, as the game reads it.

// The key for a game file path: the path without its leading "sound/"; a path outside the folder stays
// as it is.
QString QTE_SoundKeyOfGamePath(const QString& path);
// The sound player's name for the key's file: a game file ("@") under "sound/".
std::string QTE_GameSoundOfKey(const std::string& key);
