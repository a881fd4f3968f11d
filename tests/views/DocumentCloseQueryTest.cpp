/*
 * Checks QTE_DocumentCloseQuery, which decides whether closing a map's window asks to save it,
 * asks with which text, and acts on the answer. ScriptedQuestions supplies the answers and records
 * each question with its caption. ScriptedCloseHost stands in for the main window: it records each
 * save and whether it went through the dialog, answers from a queue of results, and counts how
 * often the window was shown in front. The fixture builds a new map holding only the world through
 * MapDocumentFixture; Close runs the query over it with fileText as the name shown.
 */
#include "views/DocumentCloseQuery.h"

#include "core/common/BoundedCopy.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/TerrainBrush.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/ScriptedQuestions.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{
using Answer = QTE_PromptService::Answer;

// The window's side of the question: the main window's saves, each answered from a script (with none left
// the save fails), and which of them was asked for; how often the window was brought in front.
struct ScriptedCloseHost : QTE_CloseQueryHost
{
    // Results for the saves, taken in order, one per save.
    std::deque<bool> results;
    // For each save asked: whether through the save dialog.
    std::vector<bool> saves;
    int inFront = 0;

    void ShowInFront() override { ++inFront; }
    // The name used in the question for a new map, as the expected question text shows.
    std::string NewMapName() const override { return "Новая карта 2"; }

    bool SaveMap(bool withDialog) override
    {
        saves.push_back(withDialog);
        if (results.empty())
            return false;
        const bool saved = results.front();
        results.pop_front();
        return saved;
    }
};

class DocumentCloseQuery : public ::testing::Test
{
protected:
    DocumentCloseQuery() : document(fixture.NewDocument()) {}

    // A map changed after it was saved to the file.
    void MakeSavedMapWithChanges(const std::string& name)
    {
        MapDocumentFixture::AddBox(document.get(), Vector(0, 0, 0), Vector(64, 64, 64));
        // QTE_BoundedCopy fails when the path does not fit m_szPath; an ASSERT here returns only
        // from this helper, though the test is still marked failed.
        ASSERT_TRUE(
            QTE_BoundedCopy(document->m_szPath, sizeof(document->m_szPath), fixture.dir.file(name).c_str()));
        // A path together with DOC_MODIFIED makes this a changed map that has a file.
        document->m_iModified = DOC_MODIFIED;
        fileText = name;
    }

    // fileText is the file name put into the question for a changed map.
    bool Close() { return QTE_DocumentCloseQuery(*document, fileText, host); }

    MapDocumentFixture fixture;
    std::unique_ptr<QTE_Document> document;
    ScriptedQuestions prompts;
    ScriptedCloseHost host;
    std::string fileText;
};

TEST_F(DocumentCloseQuery, AsksWhenAMapWithAFileChangedOrANewMapHoldsSomethingBesidesTheWorld)
{
    struct Case
    {
        const char* name;
        std::function<void(QTE_Document*)> fill;
        int32_t state;
        bool asked;
    };
    // A question comes for any DOC_MODIFIED map, and for a DOC_NEW map only when it holds more
    // than the world (terrain, a brush or an entity); a DOC_UNMODIFIED map is never asked about.
    const Case cases[] = {
        {"worldspawn only, new", [](QTE_Document*) {}, DOC_NEW, false},
        {"worldspawn only, changed", [](QTE_Document*) {}, DOC_MODIFIED, true},
        {"terrain only", [](QTE_Document* d) { d->AddTerrainBrush(new QTE_TerrainBrush); }, DOC_NEW, true},
        {"one brush",
         [](QTE_Document* d) { MapDocumentFixture::AddBox(d, Vector(0, 0, 0), Vector(8, 8, 8)); }, DOC_NEW,
         true},
        {"one point entity",
         [](QTE_Document* d) { MapDocumentFixture::AddEntity(d, "light", Vector(0, 0, 0)); }, DOC_MODIFIED,
         true},
        {"brush but saved",
         [](QTE_Document* d) { MapDocumentFixture::AddBox(d, Vector(0, 0, 0), Vector(8, 8, 8)); },
         DOC_UNMODIFIED, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own ScriptedQuestions, so its question count starts at zero; the
        // answer No lets the window close without saving, which keeps the state as set.
        ScriptedQuestions scripted;
        scripted.answers = {QTE_PromptService::ANSWER_NO};
        std::unique_ptr<QTE_Document> map = fixture.NewDocument();
        c.fill(map.get());
        map->m_iModified = c.state;
        std::string text = "карта.tqm";
        EXPECT_TRUE(QTE_DocumentCloseQuery(*map, text, host));
        EXPECT_EQ(scripted.questions.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(map->m_iModified, c.state); // No saves nothing
    }
}

TEST_F(DocumentCloseQuery, QuestionTextFollowsTheState)
{
    MapDocumentFixture::AddBox(document.get(), Vector(0, 0, 0), Vector(8, 8, 8));
    // A new map with a brush is asked about with the new-map text; the second question uses the
    // changed-map text with the file name.
    ASSERT_FALSE(Close());
    MakeSavedMapWithChanges("дом.tqm");
    ASSERT_FALSE(Close());
    ASSERT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(prompts.questions[0].text, "Сохранить карту \"Новая карта 2\"?");
    EXPECT_EQ(prompts.questions[1].text, "Сохранить изменения в Файле \"дом.tqm\" ?");
    for (const auto& question : prompts.questions)
        EXPECT_EQ(question.caption, "Вопрос");
    // Each asked over its own map.
    EXPECT_EQ(host.inFront, 2);
}

TEST_F(DocumentCloseQuery, CancelKeepsTheWindowAndSavesNothing)
{
    MakeSavedMapWithChanges("дом.tqm");
    // Cancel returns false, no save is asked of the host, and the map stays modified.
    prompts.answers = {QTE_PromptService::ANSWER_CANCEL};
    EXPECT_FALSE(Close());
    EXPECT_TRUE(host.saves.empty());
    EXPECT_EQ(document->m_iModified, DOC_MODIFIED);
}

// A new map and an imported one are saved through the save dialog, a changed map onto its file; the window
// closes only when the save wrote the map.
TEST_F(DocumentCloseQuery, YesSavesAsTheMainWindowDoesAndOnlyAWrittenMapCloses)
{
    struct Case
    {
        const char* name;
        int32_t state;
        bool foreign;
        bool withDialog;
    };
    // A new map and an imported one (m_bForeignFile) are saved through the dialog, a changed map
    // straight onto its file; each is run with a save that writes and one that does not.
    const Case cases[] = {{"new", DOC_NEW, false, true},
                          {"imported", DOC_MODIFIED, true, true},
                          {"changed", DOC_MODIFIED, false, false}};
    for (const Case& c : cases)
    {
        for (const bool written : {true, false})
        {
            SCOPED_TRACE(std::string(c.name) + (written ? ", written" : ", not written"));
            std::unique_ptr<QTE_Document> map = fixture.NewDocument();
            MapDocumentFixture::AddBox(map.get(), Vector(0, 0, 0), Vector(8, 8, 8));
            map->m_iModified = c.state;
            map->m_bForeignFile = c.foreign;
            ScriptedQuestions scripted;
            scripted.answers = {QTE_PromptService::ANSWER_YES};
            ScriptedCloseHost saving;
            saving.results = {written};
            std::string text = "дом.tqm";
            EXPECT_EQ(QTE_DocumentCloseQuery(*map, text, saving), written);
            EXPECT_EQ(saving.saves, std::vector<bool>{c.withDialog});
        }
    }
}
} // namespace
