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

namespace
{
using Answer = QTE_PromptService::Answer;

// The window's side of the question: a save dialog answered from a script and the caption it shows.
struct ScriptedCloseHost : QTE_CloseQueryHost
{
    std::deque<std::optional<std::string>> savePaths;
    int saveDialogs = 0;
    std::string caption = "Новая карта 1";

    bool RunSaveDialog(std::string& path) override
    {
        ++saveDialogs;
        if (savePaths.empty() || !savePaths.front())
            return false;
        path = *savePaths.front();
        savePaths.pop_front();
        return true;
    }
    void SetCaption(const char* text) override { caption = text; }
};

class DocumentCloseQuery : public ::testing::Test
{
protected:
    DocumentCloseQuery() : document(fixture.NewDocument()) {}

    // A map changed after it was saved to the file.
    void MakeSavedMapWithChanges(const std::string& name)
    {
        MapDocumentFixture::AddBox(document.get(), Vector(0, 0, 0), Vector(64, 64, 64));
        ASSERT_TRUE(
            QTE_BoundedCopy(document->m_szPath, sizeof(document->m_szPath), fixture.dir.file(name).c_str()));
        document->m_iModified = DOC_MODIFIED;
        fileText = name;
    }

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
    ASSERT_FALSE(Close());
    MakeSavedMapWithChanges("дом.tqm");
    ASSERT_FALSE(Close());
    ASSERT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(prompts.questions[0].text, "Сохранить карту?");
    EXPECT_EQ(prompts.questions[1].text, "Сохранить изменения в Файле \"дом.tqm\" ?");
    for (const auto& question : prompts.questions)
        EXPECT_EQ(question.caption, "Вопрос");
}

TEST_F(DocumentCloseQuery, CancelKeepsTheWindowAndSavesNothing)
{
    MakeSavedMapWithChanges("дом.tqm");
    prompts.answers = {QTE_PromptService::ANSWER_CANCEL};
    EXPECT_FALSE(Close());
    EXPECT_EQ(host.saveDialogs, 0);
    EXPECT_FALSE(fixture.dir.exists("дом.tqm"));
    EXPECT_EQ(document->m_iModified, DOC_MODIFIED);
}

TEST_F(DocumentCloseQuery, YesOnANewMapSavesUnderTheChosenNameWithTheExtensionAppended)
{
    struct Case
    {
        const char* typed;
        const char* written;
    };
    const Case cases[] = {{"башня", "башня.tqm"}, {"zal.tqm", "zal.tqm"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        std::unique_ptr<QTE_Document> map = fixture.NewDocument();
        MapDocumentFixture::AddBox(map.get(), Vector(0, 0, 0), Vector(8, 8, 8));
        ScriptedQuestions scripted;
        scripted.answers = {QTE_PromptService::ANSWER_YES};
        host.savePaths = {fixture.dir.file(c.typed)};
        std::string text;
        EXPECT_TRUE(QTE_DocumentCloseQuery(*map, text, host));
        EXPECT_TRUE(fixture.dir.exists(c.written));
        EXPECT_EQ(text, c.written);
        EXPECT_EQ(host.caption, c.written);
        EXPECT_EQ(std::string(map->m_szPath), fixture.dir.file(c.written));
        EXPECT_EQ(map->m_iModified, DOC_UNMODIFIED);
    }
}

TEST_F(DocumentCloseQuery, YesOnANewMapWithTheSaveDialogCancelledKeepsTheWindow)
{
    MapDocumentFixture::AddBox(document.get(), Vector(0, 0, 0), Vector(8, 8, 8));
    prompts.answers = {QTE_PromptService::ANSWER_YES};
    host.savePaths = {std::nullopt};
    EXPECT_FALSE(Close());
    EXPECT_EQ(host.saveDialogs, 1);
    EXPECT_EQ(document->m_iModified, DOC_NEW);
    EXPECT_EQ(host.caption, "Новая карта 1");
}

TEST_F(DocumentCloseQuery, YesOnAChangedMapSavesToItsOwnFile)
{
    MakeSavedMapWithChanges("дом.tqm");
    prompts.answers = {QTE_PromptService::ANSWER_YES};
    EXPECT_TRUE(Close());
    EXPECT_EQ(host.saveDialogs, 0);
    EXPECT_TRUE(fixture.dir.exists("дом.tqm"));
    EXPECT_EQ(document->m_iModified, DOC_UNMODIFIED);
}

TEST_F(DocumentCloseQuery, AFailedSaveKeepsTheWindowAndItsState)
{
    // A new map saved into a folder that does not exist.
    MapDocumentFixture::AddBox(document.get(), Vector(0, 0, 0), Vector(8, 8, 8));
    prompts.answers = {QTE_PromptService::ANSWER_YES};
    host.savePaths = {fixture.dir.file("нет/башня")};
    EXPECT_FALSE(Close());
    EXPECT_EQ(document->m_iModified, DOC_NEW);
    EXPECT_EQ(host.caption, "Новая карта 1");
    EXPECT_EQ(fileText, "");
    EXPECT_EQ(std::string(document->m_szPath), "");

    // A changed map whose folder has gone stays changed.
    MakeSavedMapWithChanges("дом.tqm");
    ASSERT_TRUE(QTE_BoundedCopy(document->m_szPath, sizeof(document->m_szPath),
                                fixture.dir.file("нет/дом.tqm").c_str()));
    prompts.answers = {QTE_PromptService::ANSWER_YES};
    EXPECT_FALSE(Close());
    EXPECT_EQ(document->m_iModified, DOC_MODIFIED);
}
} // namespace
