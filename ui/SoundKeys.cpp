/*
 * Converts between sound entity keys and game paths, both relative to the sound folder.
 */
#include "ui/SoundKeys.h"

namespace
{
constexpr const char SOUND_FOLDER[] = "sound/";
} // namespace

QString QTE_SoundKeyOfGamePath(const QString& path)
{
    const QString folder = QString::fromLatin1(SOUND_FOLDER);
    // The game's file system ignores case.
    return path.startsWith(folder, Qt::CaseInsensitive) ? path.mid(folder.size()) : path;
}

std::string QTE_GameSoundOfKey(const std::string& key)
{
    // The key "a/b.wav" gives "@sound/a/b.wav".
    return std::string("@") + SOUND_FOLDER + key;
}
