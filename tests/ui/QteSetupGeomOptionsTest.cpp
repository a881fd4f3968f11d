/*
 * Tests the geometry import options form: each test queues the steps a user takes once the form
 * shows modally, then calls QTE_GetGeomImportOptions, which shows the form and fills the options
 * record. The tests check how typed height, texture and scale text are read, with defaults for
 * zero, letters and empty input, how the swap check boxes map to flags, and how an overlong
 * texture is cut. They also check that the answer depends on a live form. A full plugin load of an
 * OBJ file checks that the form asks once per load and shows the previous answer.
 */
#include "ui/QteSetupGeomOptions.h"
#include "BuildPaths.h"
#include "document/Document.h"
#include "persistence/GeomImportOptions.h"
#include "plugin_host/PluginApiTable.h"
#include "plugin_host/PluginLoader.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/ModalSteps.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include <string>

namespace
{
class SetupGeomOptions : public testing::Test, WithTestApplication
{
protected:
    // The user sets the fields and presses "Ок"; the record as a load would receive it.
    qte_geom_import_options_s Answer(const char* height, const char* texture, const char* scale)
    {
        // The steps are queued before the call that shows the form, because that call does not
        // return until the form closes.
        WhenModalShown(
            [&](QWidget*)
            {
                for (auto [edit, text] :
                     {std::pair{form.edPiramidsHeight, height}, std::pair{form.edNULLTexture, texture},
                      std::pair{form.edScale, scale}})
                {
                    // Clearing the field first means only the row's text is read; the previous
                    // row's answer is left in the reused form.
                    edit->selectAll();
                    edit->del();
                    // Key by key, as a keyboard of any layout types.
                    for (QChar character : QString::fromUtf8(text))
                        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(character),
                                            Qt::NoModifier);
                }
                // Pressing the button, rather than closing, is what the rows' expected values
                // assume.
                QTest::mouseClick(form.btOk, Qt::LeftButton);
            });
        qte_geom_import_options_s options;
        QTE_GetGeomImportOptions(&options);
        return options;
    }

    TQteSetupGeomOptions form;
};

TEST_F(SetupGeomOptions, FieldsAreReadAsTheLoadNeedsThem)
{
    struct Row
    {
        const char* name;
        const char* height;
        const char* texture;
        const char* scale;
        float expectedHeight;
        std::string expectedTexture;
        float expectedScale;
    };
    // Each row traces one reading rule: a height of zero or of letters falls back to 4; an emptied
    // texture becomes "NULL"; scale parsing stops at the comma, so "2,5" gives 2; and a scale of
    // zero becomes 1.
    const Row rows[] = {
        {"ZeroHeightIsFour", "0", "AAATRIGGER", "1", 4.0f, "AAATRIGGER", 1.0f},
        {"LettersAreNoHeight", "abc", "NULL", "1", 4.0f, "NULL", 1.0f},
        {"EmptiedTextureIsNull", "8", "", "0.5", 8.0f, "NULL", 0.5f},
        {"ScaleStopsAtTheComma", "2.5", "стена", "2,5", 2.5f, "стена", 2.0f},
        {"ZeroScaleIsOne", "16", "NULL", "0", 16.0f, "NULL", 1.0f},
    };
    EXPECT_EQ(form.windowTitle(), "Импорт сложной геометрии");
    // One form answers every row in turn, so each Answer call must fully overwrite all three
    // fields.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const qte_geom_import_options_s options = Answer(row.height, row.texture, row.scale);
        EXPECT_FLOAT_EQ(options.height, row.expectedHeight);
        EXPECT_EQ(std::string(options.texture), row.expectedTexture);
        EXPECT_FLOAT_EQ(options.scale, row.expectedScale);
    }
}

TEST_F(SetupGeomOptions, CheckBoxesSetTheSwaps)
{
    WhenModalShown(
        [&](QWidget*)
        {
            QTest::mouseClick(form.cbExchangeYZ, Qt::LeftButton);
            // The form is closed without "Ок", yet the swap flag is still expected to be read from
            // the check box.
            form.close();
        });
    qte_geom_import_options_s options;
    QTE_GetGeomImportOptions(&options);
    EXPECT_EQ(options.swapYZ, 1);
    EXPECT_EQ(options.reverseOrder, 0);
}

TEST_F(SetupGeomOptions, LongTextureIsCutBetweenCharacters)
{
    // 200 one-byte characters followed by 100 two-byte "ж", 300 characters in all.
    const std::string typed(200, 'x');
    std::string cyrillic;
    for (int i = 0; i < 100; ++i)
        cyrillic += "ж";
    const qte_geom_import_options_s options = Answer("4", (typed + cyrillic).c_str(), "1");
    const std::string texture = options.texture;
    // 255 characters fit the field; the record holds 255 bytes ending on a whole character.
    EXPECT_EQ(texture, typed + cyrillic.substr(0, 54));
}

class SetupGeomOptionsLifetime : public testing::Test, WithTestApplication
{
};

TEST_F(SetupGeomOptionsLifetime, TheFormAnswersOnlyWhileItExists)
{
    {
        // This form lives only in this block, so the second call below runs with no form at all.
        TQteSetupGeomOptions form;
        form.edPiramidsHeight->setText("12");
        WhenModalShown([&](QWidget*) { form.btOk->click(); });
        qte_geom_import_options_s options;
        QTE_GetGeomImportOptions(&options);
        EXPECT_FLOAT_EQ(options.height, 12.0f);
    }
    qte_geom_import_options_s options;
    QTE_GetGeomImportOptions(&options);
    // With no form, no modal step is queued and the call gives the default height of 4.
    EXPECT_FLOAT_EQ(options.height, 4.0f);
}

// Answers the form with "Ок" each time it shows, counting the showings and what the height field held.
class FormAnswerer : public QObject
{
public:
    explicit FormAnswerer(TQteSetupGeomOptions* form) : m_form(form) { form->installEventFilter(this); }

    // The filter only observes: it returns false, so the form still handles every event itself.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
        {
            ++shows;
            // The height is recorded before it is changed, so each entry is what that showing
            // displayed.
            heights.push_back(m_form->edPiramidsHeight->text().toStdString());
            m_form->edPiramidsHeight->setText("6");
            // The click is queued rather than sent, so it runs once the modal loop has started and
            // can end it.
            QMetaObject::invokeMethod(m_form->btOk, &QPushButton::click, Qt::QueuedConnection);
        }
        return false;
    }

    int shows = 0;
    std::vector<std::string> heights;

private:
    TQteSetupGeomOptions* m_form;
};

class SetupGeomOptionsImport : public MainWindowFixture
{
protected:
    ScriptedQuestions prompts;
    // The form is parented to the main window, so an import started from the window finds it.
    TQteSetupGeomOptions form{window.get()};
};

TEST_F(SetupGeomOptionsImport, AnObjImportAsksOncePerLoadShowingThePreviousAnswers)
{
    AddGame("Half-Life");
    std::filesystem::create_directories(app.dir().file("plugins"));
    // A link to the built plugin puts it in the application's plugin folder, where the loader
    // looks.
    std::filesystem::create_symlink(std::string(QTE_PROGRAM_DIR) + "/plugins/Tessik.so",
                                    app.dir().file("plugins/Tessik.so"));
    QTE_FillPluginApi();
    QTE_LoadAllPlugins();
    ASSERT_FALSE(window->miImport->actions().isEmpty());
    // Two separate triangles.
    app.dir().write("two.obj",
                    "v 0 0 0\nv 64 0 0\nv 64 64 0\nv 0 0 128\nv 64 0 128\nv 64 64 128\nf 1 2 3\nf 6 5 4\n");
    FormAnswerer answerer(&form);
    for (int load = 0; load < 2; ++load)
    {
        // Each load needs its own path queued, for the file question the import asks.
        prompts.openPaths.push_back(app.dir().file("two.obj"));
        window->miImport->actions().front()->trigger();
        EXPECT_EQ(answerer.shows, load + 1);
    }
    // The first showing shows the default 4; the second shows the 6 set during the first answer.
    EXPECT_EQ(answerer.heights, (std::vector<std::string>{"4", "6"}));
    ASSERT_NE(window->ActiveDocument(), nullptr);
    EXPECT_EQ(window->ActiveDocument()->m_iBrushCount, 2);
}
} // namespace
