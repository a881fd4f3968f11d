// The main window, the start-up screen, the settings window and the configuration wizard show every
// label, button, list box and column title whole, in the editor's own font and style.
#include "core/EditorOptions.h"
#include "core/common/BoundedCopy.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/EditorWindowServices.h"
#include "document/GameConfig.h"
#include "document/MapFace.h"
#include "persistence/Serializer.h"
#include "persistence/SerializerRegistry.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/ValueScope.h"
#include "tests/support/WindowWaits.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui_screen/ScreenLooks.h"
#include "tests/ui_screen/ShellScreen.h"
#include "ui/QteAboutWindow.h"
#include "ui/QteConfigForm.h"
#include "ui/QteDefaultGameParamsForm.h"
#include "ui/QteGameConfigWizard.h"
#include "ui/QteMapCompileWindow.h"
#include "ui/QteReferenceLoad.h"
#include "ui/QteStartupScreen.h"
#include "ui/QteTextureApplication.h"
#include "ui/QteUpdatesWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace
{
using ShellTexts = ShellScreen;

// The configuration's "*.map" exporter: the compile window opens only for a map whose export goes to
// another file than its own.
class MapExporter : public QTE_Serializer
{
public:
    const char* GetFileMask() override { return "*.map"; }
    uint32_t GetUID() override { return 4242; }
    int GetCaps() override { return QTE_SERIALIZER_CAN_SAVE; }
};

void ShowAndWait(QWidget* form)
{
    form->show();
    ASSERT_TRUE(WaitForExposed(form));
}

// The user clicks each tab of the tab widget in turn; the check runs on each page.
template <typename Check> void OnEveryTab(QTabWidget* tabs, Check check)
{
    for (int index = 0; index < tabs->count(); ++index)
    {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
        EXPECT_EQ(tabs->currentIndex(), index);
        check(tabs->tabText(index).toStdString());
    }
}

TEST_F(ShellTexts, TheMainWindowShowsEveryTextWholeInEachArrangement)
{
    std::vector<std::string> cut = CutTexts(window.get());
    EXPECT_EQ(Lines(cut), "") << SaveScreenshot(ScreenOf(window.get()), "main_window_cut");
    NewMap();
    EXPECT_EQ(StatusText(5), "0 брашей, 0 сущностей");
    for (int tab = 0; tab < 3; ++tab)
    {
        ChooseRightTab(tab);
        cut = CutTexts(window.get());
        EXPECT_EQ(Lines(cut), "") << "arrangement " << tab << " "
                                  << SaveScreenshot(ScreenOf(window.get()), "main_window_cut");
    }
}

TEST_F(ShellTexts, ANarrowWindowCutsStatusTextsWithAnEllipsisAndOffersThemWhole)
{
    NewMap();
    window->resize(640, 768);
    const QImage shot = ScreenOf(window.get());
    int cut = 0;
    for (QLabel* panel : window->m_pStatusPanels)
    {
        const QString text = panel->text();
        if (panel->fontMetrics().horizontalAdvance(text) <= panel->contentsRect().width())
        {
            EXPECT_TRUE(panel->toolTip().isEmpty()) << text.toStdString();
            continue;
        }
        ++cut;
        EXPECT_EQ(panel->toolTip(), text) << SaveScreenshot(shot, "narrow_status");
    }
    // The window is too narrow for all six whole.
    EXPECT_GT(cut, 0) << SaveScreenshot(shot, "narrow_status");
}

TEST_F(ShellTexts, TheStartupScreenShowsEveryTextWholeAndNoControlCoversAnother)
{
    TQteStartupScreen screen(window.get());
    ShowAndWait(&screen);
    const QImage shot = ScreenOf(&screen);
    EXPECT_EQ(Lines(CutTexts(&screen)), "") << SaveScreenshot(shot, "startup_screen_cut");
    EXPECT_EQ(Lines(OverlappingControls(&screen, "imBackground")), "")
        << SaveScreenshot(shot, "startup_screen_cut");
    // The sentence beside the check box ends before "Закрыть" and inside the screen.
    const QRect sentence = screen.lbShowThisAgain->geometry();
    EXPECT_LT(sentence.right(), screen.btClosewindow->x());
    EXPECT_LE(sentence.bottom(), screen.height());
    EXPECT_GT(InkIn(shot, sentence), 50) << SaveScreenshot(shot, "startup_screen_cut");
    screen.close();
}

TEST_F(ShellTexts, TheSettingsWindowShowsEveryTextWholeOnEachPage)
{
    TQteConfigForm form(window.get());
    ShowAndWait(&form);
    OnEveryTab(form.Tabs,
               [&](const std::string& page) {
                   EXPECT_EQ(Lines(CutTexts(&form)), "")
                       << page << " " << SaveScreenshot(ScreenOf(&form), "settings_cut");
               });
    EXPECT_EQ(Lines(OverlappingControls(form.tsGameCFGPlugins)), "");
    form.close();
}

TEST_F(ShellTexts, TheCompileFaceTextureReferenceAndAboutWindowsShowEveryTextWhole)
{
    // The compile window opens for a map that has its file and exports to another, empty or not.
    const ValueScope<bool> remind{EditorOptions.m_bRemindAboutEmptyMap, false};
    NewMap();
    QTE_Document* document = window->ActiveDocument();
    QTE_BoundedCopy(document->m_szPath, sizeof(document->m_szPath), app.dir().file("map.tqm").c_str());
    auto* exporter = new MapExporter;
    QTE_RegisterSerializer(exporter);
    document->m_pGameConfig->m_uidMapExporter = exporter->GetUID();
    TQteMapCompileWindow compile(window.get());
    TQteTextureApplication faceTextures(window.get());
    TQteReferenceLoad reference(window.get());
    TQteAboutWindow about(window.get());
    const struct
    {
        const char* name;
        QWidget* form;
        std::function<void()> open;
    } forms[] = {
        {"compile", &compile, [&] { ShowAndWait(&compile); }},
        // The tool button shows it for the map, its values filled.
        {"face_textures", &faceTextures, [&] { Click(window->findChild<QToolButton*>("btTextureTool")); }},
        {"reference", &reference, [&] { ShowAndWait(&reference); }},
        {"about", &about, [&] { ShowAndWait(&about); }},
    };
    for (const auto& f : forms)
    {
        f.open();
        ASSERT_TRUE(WaitForExposed(f.form)) << f.name;
        EXPECT_EQ(Lines(CutTexts(f.form)), "") << f.name << " " << SaveScreenshot(ScreenOf(f.form), f.name);
        f.form->close();
    }
}

// The face texture window's axis fields show a face's axes whole, six decimals each and a shift at the
// world's edge, as the select tool loads the face picked.
TEST_F(ShellTexts, TheFaceTextureWindowsAxisFieldsShowAFacesAxesWhole)
{
    NewMap();
    QTE_Document* document = window->ActiveDocument();
    QTE_BrushObject* box = MapDocumentFixture::AddBox(document, Vector(0, 0, 0), Vector(64, 64, 64));
    qte_face_texinfo_s& info = box->m_Faces[0]->m_TexInfo;
    info.uAxis = Vector(-0.707107f, -0.707107f, -0.577350f);
    info.vAxis = Vector(-0.577350f, -0.707107f, -0.707107f);
    info.uShift = -16383.5f;
    info.vShift = -16383.5f;
    TQteTextureApplication faceTextures(window.get());
    Click(window->findChild<QToolButton*>("btTextureTool"));
    ASSERT_TRUE(WaitForExposed(&faceTextures));
    QTE_GetEditorWindowServices()->LoadFromFace(box->m_Faces[0]);
    for (QLineEdit* axis : {faceTextures.edUAxis, faceTextures.edVAxis})
    {
        const QString text = axis->text();
        ASSERT_GE(text.size(), 40) << text.toStdString();
        const int room =
            axis->contentsRect().width() - axis->textMargins().left() - axis->textMargins().right() - 4;
        EXPECT_LE(axis->fontMetrics().horizontalAdvance(text), room)
            << text.toStdString() << " " << SaveScreenshot(ScreenOf(&faceTextures), "face_axes_cut");
    }
    faceTextures.close();
}

// The updates window and the configuration's defaults form show every caption whole, and no control of
// theirs covers another.
TEST_F(ShellTexts, TheUpdatesWindowAndTheDefaultsFormShowEveryTextWhole)
{
    TQteUpdatesWindow updates(window.get());
    ShowAndWait(&updates);
    EXPECT_EQ(Lines(CutTexts(&updates)), "") << SaveScreenshot(ScreenOf(&updates), "updates_cut");
    EXPECT_EQ(Lines(OverlappingControls(&updates)), "") << SaveScreenshot(ScreenOf(&updates), "updates_cut");
    updates.close();

    qte_game_cfg_s* config = AddGame("Half-Life");
    TQteDefaultGameParamsForm defaults(window.get());
    bool shown = false;
    WhenModalShown(
        [&](QWidget* modal)
        {
            ASSERT_EQ(modal, &defaults);
            ASSERT_TRUE(WaitForExposed(&defaults));
            EXPECT_EQ(Lines(CutTexts(&defaults)), "") << SaveScreenshot(ScreenOf(&defaults), "defaults_cut");
            EXPECT_EQ(Lines(OverlappingControls(&defaults)), "")
                << SaveScreenshot(ScreenOf(&defaults), "defaults_cut");
            shown = true;
            defaults.close();
        });
    defaults.EditDefaults(config);
    EXPECT_TRUE(shown);
}

TEST_F(ShellTexts, TheWizardShowsEveryTextWholeOnEachStep)
{
    TQteGameConfigWizard wizard(window.get());
    ShowAndWait(&wizard);
    for (int step = 1; step <= wizard.nbSteps->count(); ++step)
    {
        EXPECT_EQ(wizard.step, step);
        EXPECT_EQ(Lines(CutTexts(&wizard)), "")
            << "step " << step << " " << SaveScreenshot(ScreenOf(&wizard), "wizard_cut");
        Click(wizard.btNext);
    }
    wizard.close();
}
} // namespace
