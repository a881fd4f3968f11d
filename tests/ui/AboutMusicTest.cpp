/*
 * Exercises the about window's music: showing the window starts a player thread that reads
 * credits_theme.mid from the editor archive and hands it to the music output, while closing the
 * window or a time limit stops it. The first fixture swaps in a recording output so each test can
 * check the exact sequence of start and stop calls and the tune bytes each start received. The
 * second fixture plays the build's real archive through the platform audio layer, with SDL
 * environment settings choosing the driver and instruments. Each fixture's destructor stops the
 * music before tearing down the file system.
 */
#include "ui/AboutMusic.h"

#include "BuildPaths.h"
#include "core/FileSystem.h"
#include "platform/Audio.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/PakBuilder.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextCount.h"
#include "tests/support/WaitFor.h"
#include "tests/ui/RecordingMusicOutput.h"

#include <chrono>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// The pointer-and-length constructor keeps the embedded zero bytes that a plain literal would cut
// short; Tunes() is compared against these exact bytes.
const std::string TUNE = std::string("MThd\0\0\0\6", 8) + "the rest of a tune";

// A program folder whose editor archive holds the tune, the music going to the recording output.
class AboutMusic : public testing::Test
{
protected:
    AboutMusic()
    {
        // The archive is written before QTE_FS_Init, so the file system finds the tune when it
        // starts.
        app.dir().write("zzzeditor.pak", PakBuilder().add("credits_theme.mid", TUNE).build());
        QTE_FS_Init();
        QTE_SetAboutMusicOutput(&output);
    }
    ~AboutMusic() override
    {
        // Some tests shorten the limit, so it is put back to the five minutes the other tests rely
        // on.
        QTE_StopAboutMusic();
        QTE_SetAboutMusicOutput(nullptr);
        QTE_SetAboutMusicLimit(std::chrono::seconds(300));
        QTE_FS_Shutdown();
    }
    bool WaitForCalls(size_t count)
    {
        // Polls until the recorder holds at least count calls; a false result, meaning it gave up,
        // fails the ASSERT that wraps it.
        return WaitFor([&] { return output.Calls().size() >= count; });
    }

    AppDirectoryScope app;
    RecordingMusicOutput output;
};
} // namespace

TEST_F(AboutMusic, ShowingAgainWhilePlayingStartsTheTuneOnce)
{
    QTE_PlayAboutMusic();
    ASSERT_TRUE(WaitForCalls(1));
    EXPECT_TRUE(QTE_IsAboutMusicPlaying());
    QTE_PlayAboutMusic();
    QTE_PlayAboutMusic();
    // Gives a second start, if the repeated showings made one, time to reach the recorder before
    // the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_THAT(output.Calls(), ElementsAre("start"));
    EXPECT_THAT(output.Tunes(), ElementsAre(TUNE));
}

// The limit is five minutes here: only the window's stop can end the music within the test.
TEST_F(AboutMusic, ClosingStopsAndFreesTheMusicAtOnce)
{
    QTE_PlayAboutMusic();
    ASSERT_TRUE(WaitForCalls(1));
    QTE_StopAboutMusic();
    // Checked with no wait, so the stop reaches the output before QTE_StopAboutMusic returns.
    EXPECT_THAT(output.Calls(), ElementsAre("start", "stop"));
    EXPECT_FALSE(QTE_IsAboutMusicPlaying());
    QTE_StopAboutMusic();
    EXPECT_THAT(output.Calls(), ElementsAre("start", "stop"));
}

TEST_F(AboutMusic, TimeLimitStopsTheMusicByItselfAndALaterCloseFreesNothingAgain)
{
    // With a 30 ms limit, the thread stops the tune on its own, and the test only waits for the
    // playing flag to drop.
    QTE_SetAboutMusicLimit(std::chrono::milliseconds(30));
    QTE_PlayAboutMusic();
    ASSERT_TRUE(WaitFor([] { return !QTE_IsAboutMusicPlaying(); }));
    EXPECT_THAT(output.Calls(), ElementsAre("start", "stop"));
    QTE_StopAboutMusic();
    EXPECT_THAT(output.Calls(), ElementsAre("start", "stop"));
}

TEST_F(AboutMusic, NextShowingStartsTheTuneFromItsBeginning)
{
    // Stopped by the window.
    QTE_PlayAboutMusic();
    ASSERT_TRUE(WaitForCalls(1));
    QTE_StopAboutMusic();
    // Stopped by the limit.
    QTE_SetAboutMusicLimit(std::chrono::milliseconds(20));
    QTE_PlayAboutMusic();
    // Four calls here are the first start and stop (window), then a second start and its stop
    // (limit).
    ASSERT_TRUE(WaitForCalls(4));
    ASSERT_TRUE(WaitFor([] { return !QTE_IsAboutMusicPlaying(); }));
    // The thread that stopped by its limit never stops the playback after it.
    QTE_SetAboutMusicLimit(std::chrono::seconds(300));
    // The earlier thread's limit has passed, and the 50 ms sleep below shows it does not stop this
    // third playback. The three identical tunes show each start got the whole file from its
    // beginning.
    QTE_PlayAboutMusic();
    ASSERT_TRUE(WaitForCalls(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(QTE_IsAboutMusicPlaying());
    EXPECT_THAT(output.Calls(), ElementsAre("start", "stop", "start", "stop", "start"));
    EXPECT_THAT(output.Tunes(), ElementsAre(TUNE, TUNE, TUNE));
}

// A close right after the showing may come before the thread has started the tune: then nothing plays.
TEST_F(AboutMusic, CloseRightAfterShowingNeverLeavesTheTunePlaying)
{
    for (int i = 0; i < 20; ++i)
    {
        QTE_PlayAboutMusic();
        QTE_StopAboutMusic();
        EXPECT_FALSE(QTE_IsAboutMusicPlaying());
    }
    const std::vector<std::string> calls = output.Calls();
    // Calls may be empty if every stop came before its thread started; any start must be followed
    // by its own stop, and a trailing start fails ASSERT_LT.
    for (size_t i = 0; i < calls.size(); i += 2)
    {
        EXPECT_EQ(calls[i], "start");
        ASSERT_LT(i + 1, calls.size());
        EXPECT_EQ(calls[i + 1], "stop");
    }
}

TEST_F(AboutMusic, TuneThatCannotStartLeavesTheWindowSilentAndIsTriedAgainNextTime)
{
    // Starts fail at the recorder, so nothing is stopped: two starts and no stop, and the second
    // showing tries the tune again.
    output.FailStarts();
    QTE_PlayAboutMusic();
    ASSERT_TRUE(WaitFor([] { return !QTE_IsAboutMusicPlaying(); }));
    QTE_PlayAboutMusic();
    ASSERT_TRUE(WaitForCalls(2));
    QTE_StopAboutMusic();
    EXPECT_THAT(output.Calls(), ElementsAre("start", "start"));
}

TEST_F(AboutMusic, MissingTuneIsReportedAndNothingPlays)
{
    QTE_FS_Shutdown();
    // The file system is restarted so it reads the rewritten archive, which is now empty.
    app.dir().write("zzzeditor.pak", PakBuilder().build());
    QTE_FS_Init();
    QTE_PlayAboutMusic();
    // Checked without waiting, so the missing file is found and logged before QTE_PlayAboutMusic
    // returns.
    EXPECT_FALSE(QTE_IsAboutMusicPlaying());
    EXPECT_THAT(output.Calls(), IsEmpty());
    EXPECT_EQ(
        CountOccurrences(app.read("conlog.txt"), "QTE_PlayAboutMusic(): файл credits_theme.mid не найден!\n"),
        1u);
}

namespace
{
// The build's own tune, played through the audio layer.
class AboutMusicOnTheMixer : public testing::Test
{
protected:
    AboutMusicOnTheMixer()
    {
        // Links to the build's archive instead of copying it.
        std::filesystem::create_symlink(std::string(QTE_PROGRAM_DIR) + "/zzzeditor.pak",
                                        app.dir().file("zzzeditor.pak"));
        QTE_FS_Init();
    }
    ~AboutMusicOnTheMixer() override
    {
        QTE_StopAboutMusic();
        platform::CloseAudio();
        QTE_FS_Shutdown();
    }

    AppDirectoryScope app;
    TempDir output;
};
} // namespace

TEST_F(AboutMusicOnTheMixer, TuneReachesTheOutputThroughTheSoundFont)
{
    EnvironmentScope driver("SDL_AUDIODRIVER", "disk");
    EnvironmentScope file("SDL_DISKAUDIOFILE", output.file("out.raw"));
    EnvironmentScope fonts("SDL_SOUNDFONTS", "/usr/share/sounds/sf2/TimGM6mb.sf2");
    // The disk driver writes the mixed samples to out.raw, so the test can see the sound.
    ASSERT_TRUE(platform::OpenAudio()) << platform::LastAudioErrorText();
    QTE_PlayAboutMusic();
    // The output runs in real time, silent until the SoundFont is loaded and the first notes sound.
    EXPECT_TRUE(WaitFor(
        [&]
        {
            const std::string samples = output.read("out.raw");
            // Any non-zero byte means notes have sounded; the file is all zeros until then.
            return samples.find_first_not_of('\0') != std::string::npos;
        }));
    EXPECT_TRUE(QTE_IsAboutMusicPlaying()) << app.read("conlog.txt");
    QTE_StopAboutMusic();
    platform::CloseAudio();
    // The thread's error lines carry this prefix, so zero occurrences means it reported no
    // failure.
    EXPECT_EQ(CountOccurrences(app.read("conlog.txt"), "QTE_AboutMusicThread()"), 0u);
}

TEST_F(AboutMusicOnTheMixer, WithoutAnInstrumentSetTheSceneLogsOneLineAndGoesOn)
{
    EnvironmentScope driver("SDL_AUDIODRIVER", "dummy");
    EnvironmentScope fonts("SDL_SOUNDFONTS", output.file("missing.sf2"));
    // Both instrument sources point at files that do not exist, so the thread cannot play, logs
    // one line and clears the playing flag.
    EnvironmentScope forced("SDL_FORCE_SOUNDFONTS", "1");
    EnvironmentScope timidity("TIMIDITY_CFG", output.file("missing.cfg"));
    ASSERT_TRUE(platform::OpenAudio()) << platform::LastAudioErrorText();
    QTE_PlayAboutMusic();
    ASSERT_TRUE(WaitFor([] { return !QTE_IsAboutMusicPlaying(); }));
    QTE_StopAboutMusic();
    EXPECT_EQ(CountOccurrences(app.read("conlog.txt"), "QTE_AboutMusicThread(): музыка не воспроизводится"),
              1u);
}

TEST_F(AboutMusicOnTheMixer, WithoutAStartedMixerTheSceneLogsOneLineAndGoesOn)
{
    // OpenAudio is never called, so the thread logs the same single line and gives up.
    QTE_PlayAboutMusic();
    ASSERT_TRUE(WaitFor([] { return !QTE_IsAboutMusicPlaying(); }));
    QTE_StopAboutMusic();
    EXPECT_EQ(CountOccurrences(app.read("conlog.txt"), "QTE_AboutMusicThread(): музыка не воспроизводится"),
              1u);
}
