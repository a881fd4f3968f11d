// The sound browser as an entity key of type sound opens it.
#include "ui/QteSoundBrowser.h"
#include "document/Document.h"
#include "platform/Audio.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/WavBuilder.h"
#include "tests/ui/BrowserFixture.h"
#include "tests/ui/ModalSteps.h"
#include "ui/FSNode.h"
#include "ui/SoundChannel.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace
{
class SoundBrowser : public BrowserFixture
{
protected:
    SoundBrowser()
    {
        QTE_InitSound();
        // The tone is what the plugins return for any file the browser reads.
        plugins.SetFile(ToneWav(3.0));
        // Five paths: two folders with two files each, and one file directly under "sound/".
        plugins.SetListedPaths({"sound/ambience/wind.wav", "sound/ambience/Rain.ogg", "sound/doors/door1.wav",
                                "sound/doors/door2.mp3", "sound/top.wav"});
    }
    ~SoundBrowser() override
    {
        // The browser goes first, so its channel is released while sound is still running.
        browser.reset();
        QTE_ShutdownSound();
    }

    // Clicks the folder item of that text, wherever it is in the tree.
    void ClickFolder(const char* text)
    {
        const auto found = browser->tvFolders->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        // Scrolling first keeps the item's rectangle inside the viewport, where the click lands.
        browser->tvFolders->scrollToItem(found[0]);
        const QRect place = browser->tvFolders->visualItemRect(found[0]);
        QTest::mouseClick(browser->tvFolders->viewport(), Qt::LeftButton, {}, place.center());
    }
    void ClickFile(int row, bool twice = false)
    {
        QListWidgetItem* item = browser->lbFiles->item(row);
        ASSERT_NE(item, nullptr);
        const QPoint centre = browser->lbFiles->visualItemRect(item).center();
        QTest::mouseClick(browser->lbFiles->viewport(), Qt::LeftButton, {}, centre);
        // The double click follows a plain click, as a real double click does.
        if (twice)
            QTest::mouseDClick(browser->lbFiles->viewport(), Qt::LeftButton, {}, centre);
    }
    QStringList Files() const
    {
        QStringList texts;
        for (int i = 0; i < browser->lbFiles->count(); ++i)
            texts << browser->lbFiles->item(i)->text();
        return texts;
    }

    // This member is set up before the constructor body runs, so the dummy audio driver is chosen
    // before QTE_InitSound.
    EnvironmentScope driver{"SDL_AUDIODRIVER", "dummy"};
    std::unique_ptr<TQteSoundBrowser> browser = std::make_unique<TQteSoundBrowser>();
};

TEST_F(SoundBrowser, CarriesItsControlsAndCaptions)
{
    EXPECT_EQ(browser->windowTitle(), "Обзор звуков");
    EXPECT_EQ(browser->size(), QSize(594, 297));
    EXPECT_EQ(browser->lbCaptionFolders->text(), "Каталоги:");
    EXPECT_EQ(browser->lbCaptionFiles->text(), "Файлы:");
    EXPECT_EQ(browser->btOk->text(), "Ок");
    EXPECT_EQ(browser->btCancel->text(), "Отмена");
    EXPECT_FALSE(browser->btPlay->icon().isNull());
    EXPECT_FALSE(browser->btStop->icon().isNull());
    QStringList labels;
    for (const QLabel* label : browser->findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("Фильтр:"));
    EXPECT_TRUE(labels.contains("Выбранный файл:"));
}

TEST_F(SoundBrowser, ListsTheGamesSoundsByPatternInOrder)
{
    bool listed = false;
    WhenModalShown(
        [&](QWidget*)
        {
            std::vector<std::string> patterns;
            for (const RecordedCall& call : plugins.CallsOf("ListFiles"))
                patterns.push_back(call.arguments);
            // One listing per pattern, in this order; each list is freed again, three frees in
            // all.
            EXPECT_EQ(patterns, (std::vector<std::string>{"*.wav", "*.mp3", "*.ogg"}));
            EXPECT_EQ(plugins.CallsOf("FreeList").size(), 3u);
            ClickFolder("doors");
            // Waves first, then the mp3 list.
            EXPECT_EQ(Files(), (QStringList{"sound/doors/door1.wav", "sound/doors/door2.mp3"}));
            ClickFolder("ambience");
            EXPECT_EQ(Files(), (QStringList{"sound/ambience/wind.wav", "sound/ambience/Rain.ogg"}));
            QTest::keyClicks(browser->edFileFilter, "rain");
            // The filter is case-sensitive: "rain" matches nothing, while "Rain" finds the ogg
            // file.
            EXPECT_TRUE(Files().isEmpty());
            browser->edFileFilter->setText("Rain");
            EXPECT_EQ(Files(), QStringList{"sound/ambience/Rain.ogg"});
            // The root's own file has no item anywhere.
            EXPECT_TRUE(
                browser->tvFolders->findItems("top.wav", Qt::MatchContains | Qt::MatchRecursive).isEmpty());
            listed = true;
            browser->btCancel->click();
        });
    EXPECT_FALSE(browser->Choose());
    EXPECT_TRUE(listed);
}

TEST_F(SoundBrowser, WithoutARenderPlugInNothingIsListed)
{
    // With no render plugin there is nothing to ask for files.
    document->m_pRenderPlugin = nullptr;
    WhenModalShown(
        [&](QWidget*)
        {
            EXPECT_EQ(browser->tvFolders->topLevelItemCount(), 0);
            browser->btCancel->click();
        });
    browser->Choose();
    EXPECT_TRUE(plugins.CallsOf("ListFiles").empty());
}

TEST_F(SoundBrowser, AClickStopsThePreviousSoundAndPlayAndStopDriveTheNew)
{
    WhenModalShown(
        [&](QWidget*)
        {
            ClickFolder("doors");
            ClickFile(0);
            EXPECT_EQ(browser->edSelectedFile->text(), "sound/doors/door1.wav");
            // A single click creates the channel but does not start playing.
            ASSERT_TRUE(browser->channel);
            ASSERT_TRUE(browser->channel->source->sample);
            EXPECT_FALSE(browser->channel->source->sample->IsPlaying());
            browser->btPlay->click();
            const auto first = browser->channel->source;
            EXPECT_TRUE(first->sample->IsPlaying());
            ClickFile(1);
            // Clicking a second file stops the sound already playing.
            EXPECT_FALSE(first->sample->IsPlaying());
            // The channel is named after the path with a leading "@".
            EXPECT_EQ(browser->channel->Name(), "@sound/doors/door2.mp3");
            browser->btPlay->click();
            EXPECT_TRUE(browser->channel->source->sample->IsPlaying());
            browser->btStop->click();
            EXPECT_FALSE(browser->channel->source->sample->IsPlaying());
            browser->btCancel->click();
        });
    EXPECT_FALSE(browser->Choose());
}

TEST_F(SoundBrowser, ADoubleClickChoosesTheFileWithOk)
{
    WhenModalShown(
        [&](QWidget*)
        {
            ClickFolder("ambience");
            ClickFile(1, true);
        });
    // A double click confirms as "Ок" does, so Choose returns true.
    EXPECT_TRUE(browser->Choose());
    EXPECT_EQ(browser->chosenPath, "ambience/Rain.ogg") << "the game reads the key inside its sound folder";
}

TEST_F(SoundBrowser, TheChosenPathIsTheKeyTheGameReadsInsideItsSoundFolder)
{
    // Each case shows how the listed path turns into the key: a leading "sound/" folder is dropped
    // in any letter case, while other folders, including "soundtrack/", are kept whole.
    const struct
    {
        const char* listed;
        const char* key;
    } cases[] = {
        {"sound/ut/beep.wav", "ut/beep.wav"},
        {"Sound/UT/Beep.wav", "UT/Beep.wav"},
        {"sound/top.wav", "top.wav"},
        {"music/theme.mp3", "music/theme.mp3"},
        {"soundtrack/a.wav", "soundtrack/a.wav"},
    };
    for (const auto& c : cases)
    {
        // One browser is shown once per case; each case sets the selected file itself, so nothing
        // is carried over from the previous case.
        WhenModalShown(
            [&](QWidget*)
            {
                browser->edSelectedFile->setText(c.listed);
                browser->btOk->click();
            });
        EXPECT_TRUE(browser->Choose()) << c.listed;
        EXPECT_EQ(browser->chosenPath, c.key) << c.listed;
    }
}

TEST_F(SoundBrowser, ShownAgainForAMapWithoutGameFilesItShowsNoFolderOfTheLastMap)
{
    WhenModalShown(
        [&](QWidget*)
        {
            ClickFolder("doors");
            ASSERT_EQ(Files().size(), 2);
            browser->btCancel->click();
        });
    browser->Choose();

    // The second showing stands for a map whose game has no files to read.
    document->m_pRenderPlugin = nullptr;
    WhenModalShown(
        [&](QWidget*)
        {
            // The folders of the previous showing must be gone, not just left unrefreshed.
            EXPECT_EQ(browser->tvFolders->topLevelItemCount(), 0);
            EXPECT_TRUE(Files().isEmpty());
            // The filter lists the selected folder's files: there is none to read.
            QTest::keyClicks(browser->edFileFilter, "door");
            EXPECT_TRUE(Files().isEmpty());
            browser->btCancel->click();
        });
    browser->Choose();
}

TEST_F(SoundBrowser, ClosingStopsAndFreesTheChannel)
{
    // The sample is kept here because the browser releases its channel on closing.
    std::shared_ptr<QTE_SoundSample> played;
    WhenModalShown(
        [&](QWidget* modal)
        {
            ClickFolder("doors");
            ClickFile(0);
            browser->btPlay->click();
            played = browser->channel->source;
            modal->close();
        });
    EXPECT_FALSE(browser->Choose());
    // Closing is not a choice, yet the path from the last click stays set.
    EXPECT_EQ(browser->chosenPath, "doors/door1.wav");
    EXPECT_FALSE(browser->channel);
    // The folder tree is released along with the channel.
    EXPECT_FALSE(browser->root);
    ASSERT_TRUE(played && played->sample);
    // The sample held above shows the sound was stopped before the channel was released.
    EXPECT_FALSE(played->sample->IsPlaying());
}
} // namespace
