// The reference picture of a 2D view, set through the view's right-button menu and its dialog as a user
// sets it, and seen in the view's frames.
#include "ui/QteReferenceLoad.h"
#include "core/EditorOptions.h"
#include "document/Document.h"
#include "plugins/plugin_api/PictavoImage.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/ScriptedCursor.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/ModalSteps.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace
{
// The picture's one colour, which nothing else in a view shows.
constexpr QRgb PICTURE = 0xFFC828A0;
// The console line logged for a missing file and, as the cases below show, for a path that is a
// directory.
const char* const NOT_FOUND = "Dev Fail: QTE_Reference::LoadTexture() - файл не найден";

// Three channels per pixel, alpha dropped: 512×256 gives 393216 bytes of repeated red, green and
// blue.
std::string SolidPng(int width, int height, QRgb colour)
{
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {uint8_t(qRed(colour)), uint8_t(qGreen(colour)), uint8_t(qBlue(colour))});
    return EncodePicture(PictureFormat::Png, width, height, 3, pixels);
}

// The rectangle of the image's pixels of that colour; empty when there is none.
QRect Covered(const QImage& image, QRgb colour)
{
    // Each match is united into one bounding rectangle, so gaps inside it do not show; a default
    // QRect is empty.
    QRect covered;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                covered |= QRect(x, y, 1, 1);
    return covered;
}

void Type(QLineEdit* edit, const std::string& text)
{
    // Ctrl+A then Delete clear what the dialog filled in, so the typed text replaces it instead of
    // being appended.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromUtf8(text.c_str()));
}

class ReferenceLoad : public MainWindowFixture
{
protected:
    // Each test gets a new document in a Half-Life game, with 2D grid drawing off, and two
    // pictures of different sizes and colours in the app's directory; only plan.png uses PICTURE.
    ReferenceLoad()
    {
        AddGame("Half-Life");
        document = window->miCreateNewClick();
        // With the grid off, a 2D frame holds only the view's own drawing and any picture.
        EditorOptions.GridOptions.m_bShowIn2D = false;
        app.dir().write("plan.png", SolidPng(512, 256, PICTURE));
        app.dir().write("sketch.png", SolidPng(64, 32, 0xFF20C040));
    }

    // Made as the editor's start makes it, over the main window.
    std::unique_ptr<TQteReferenceLoad> form = std::make_unique<TQteReferenceLoad>(window.get());

    // View picks one of the document's viewports; Top is the XY view, whose m_Reference record
    // most tests check.
    QTE_Viewport& View(int index) { return *document->m_pViewports[index]; }
    QTE_Viewport& Top() { return View(QTE_Viewport::VIEW_XY); }
    QTE_Reference& Record() { return Top().m_Reference; }
    std::string File(const char* name) const { return app.dir().file(name); }

    // The right button pressed in the view, "Загрузить рефренс..." chosen from its menu and the steps
    // taken in the dialog; whatever they leave open is closed with Esc, which applies nothing.
    void InDialog(int view, const std::function<void(TQteReferenceLoad&)>& steps)
    {
        TGLPanel* panel = document->m_pPanels[view];
        // A third of the way in keeps the click inside the panel, away from its edges.
        const QPoint point(panel->width() / 3, panel->height() / 3);
        const QPoint screen = panel->mapToGlobal(point);
        // The scripted cursor is put where the click lands, in screen coordinates, over the same
        // panel.
        cursor.x = screen.x();
        cursor.y = screen.y();
        cursor.widget = panel;
        QTest::mousePress(panel, Qt::RightButton, {}, point);
        QTest::mouseRelease(panel, Qt::RightButton, {}, point);
        QMenu* menu = document->PopupRightButton;
        ASSERT_TRUE(menu->isVisible());
        bool shown = false;
        // The menu click below blocks while the dialog is modal, so the steps run from this
        // callback; shown records whether the modal was the reference dialog and not some other
        // window.
        WhenModalShown(
            [&](QWidget* modal)
            {
                shown = modal == qteReferenceLoad;
                if (shown)
                    steps(*qteReferenceLoad);
                // Whatever modal is still open, dialog or not, gets Esc so the menu click can
                // return.
                if (modal && modal->isVisible())
                    QTest::keyClick(modal, Qt::Key_Escape);
            });
        // Clicking the centre of the item's rectangle chooses "Загрузить рефренс..." from the
        // menu.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(document->miLoadReference).center());
        EXPECT_TRUE(shown);
        // After the steps and Esc the dialog must be hidden, so no test leaves it open for the
        // next.
        EXPECT_FALSE(qteReferenceLoad->isVisible());
    }
    // The path typed, the offset and scale as they stand, "Применить изменения".
    void Apply(const std::string& path, int view = QTE_Viewport::VIEW_XY)
    {
        InDialog(view,
                 [&](TQteReferenceLoad& dialog)
                 {
                     // Only the path is typed; offset and scale keep what the dialog filled in
                     // from the record.
                     Type(dialog.edReferencePath, path);
                     QTest::mouseClick(dialog.btApplyChanges, Qt::LeftButton);
                 });
    }
    QImage Frame(int view = QTE_Viewport::VIEW_XY)
    {
        // Redrawing before the grab makes the image show the record as it now stands.
        View(view).Redraw();
        return document->m_pPanels[view]->grab().toImage();
    }
    bool Logged(const char* text) const
    {
        return window->reConsole->toPlainText().contains(QString::fromUtf8(text));
    }

    // prompts records each message box and file-dialog filter and hands out queued open paths;
    // cursor feeds the position InDialog sets.
    ScriptedQuestions prompts;
    ScriptedCursor cursor;
    TQteDocumentWindow* document = nullptr;
};
} // namespace

TEST_F(ReferenceLoad, TheDialogOpensCentredOverItsPanelFilledFromTheRecord)
{
    // The record is filled directly, without the dialog, to check what the dialog reads from it.
    std::strcpy(Record().path, "/карты/план.png");
    Record().offset = Vector(-96.5f, 40.0f, 0.0f);
    Record().scale = 0.257f;
    const TGLPanel* panel = document->m_pPanels[QTE_Viewport::VIEW_XY];
    const QPoint origin = panel->mapToGlobal(QPoint(0, 0));
    InDialog(QTE_Viewport::VIEW_XY,
             [&](TQteReferenceLoad& dialog)
             {
                 EXPECT_EQ(dialog.viewport, &Top());
                 EXPECT_EQ(dialog.windowTitle(), "Загрузить референс");
                 // The 390×292 dialog is centred on the panel: an 800×600 panel at (100, 50) puts
                 // it at (305, 204).
                 EXPECT_EQ(dialog.geometry(), QRect(origin.x() + (panel->width() - 390) / 2,
                                                    origin.y() + (panel->height() - 292) / 2, 390, 292));
                 EXPECT_EQ(dialog.edReferencePath->text(), "/карты/план.png");
                 // Offsets are shown without trailing zeros: 40.0 reads "40".
                 EXPECT_EQ(dialog.edFirstCoord->text(), "-96.5");
                 EXPECT_EQ(dialog.edSecondCoord->text(), "40");
                 // 25.7 per cent, truncated.
                 EXPECT_EQ(dialog.seScale->value(), 25);
             });
}

TEST_F(ReferenceLoad, APictureCoversItsPixelsInMapUnitsTimesTheScale)
{
    // At zoom 0.5 a map unit is half a pixel, so the 512×256 picture covers 256×128 at 100 per
    // cent and 128×64 at 50.
    Top().SetZoom(0.5f);
    // Before any apply no pixel has the picture's colour.
    EXPECT_EQ(Covered(Frame(), PICTURE), QRect());
    struct Case
    {
        int percent;
        QSize shown;
    };
    // At half a pixel per unit.
    const Case cases[] = {{100, QSize(256, 128)}, {50, QSize(128, 64)}};
    for (const Case& c : cases)
    {
        // Its corner a little inside the view's top left.
        Vector corner(20, 20, 0);
        // ScreenToWorld converts in place, turning the screen point (20, 20) into map coordinates
        // for the offset fields.
        Top().ScreenToWorld(corner);
        InDialog(QTE_Viewport::VIEW_XY,
                 [&](TQteReferenceLoad& dialog)
                 {
                     Type(dialog.edReferencePath, File("plan.png"));
                     // std::to_string writes six decimals, which the field must accept.
                     Type(dialog.edFirstCoord, std::to_string(corner.x));
                     Type(dialog.edSecondCoord, std::to_string(corner.y));
                     dialog.seScale->setFocus();
                     // Selecting all first makes the typed percent replace the spin box's value.
                     QTest::keyClick(dialog.seScale, Qt::Key_A, Qt::ControlModifier);
                     QTest::keyClicks(dialog.seScale, QString::number(c.percent));
                     QTest::mouseClick(dialog.btApplyChanges, Qt::LeftButton);
                 });
        EXPECT_TRUE(Record().enabled);
        EXPECT_EQ(Record().size.x, 512.0f);
        EXPECT_EQ(Record().size.y, 256.0f);
        // The percent becomes a factor: 50 gives 0.5.
        EXPECT_EQ(Record().scale, c.percent * 0.01f);
        EXPECT_EQ(Top().m_iRedrawCounter, 1);
        const QRect covered = Covered(Frame(), PICTURE);
        // One pixel of tolerance allows for rounding at the picture's edges.
        EXPECT_NEAR(covered.width(), c.shown.width(), 1) << c.percent;
        EXPECT_NEAR(covered.height(), c.shown.height(), 1) << c.percent;
        EXPECT_NEAR(covered.left(), 20, 1) << c.percent;
        EXPECT_NEAR(covered.top(), 20, 1) << c.percent;
    }
}

TEST_F(ReferenceLoad, AnchorsPutThePicturesPointOnTheViewsPoint)
{
    // Without a picture an anchor does nothing.
    InDialog(QTE_Viewport::VIEW_XY,
             [&](TQteReferenceLoad& dialog)
             {
                 // With no picture loaded, the centre anchor leaves the typed 12 as it is and the
                 // record is not touched.
                 Type(dialog.edFirstCoord, "12");
                 QTest::mouseClick(dialog.btCenter, Qt::LeftButton);
                 EXPECT_EQ(dialog.edFirstCoord->text(), "12");
             });
    EXPECT_EQ(Record().offset.x, 0.0f);
    EXPECT_EQ(Record().offset.y, 0.0f);

    Apply(File("plan.png"));
    // The view is drawn once before its context size is read and converted.
    Frame();
    const Vector size = Top().m_pGLContext->size;
    // The screen centre uses integer halves: a width of 801 gives 400.
    Vector centre(static_cast<int>(size.x) / 2, static_cast<int>(size.y) / 2, 0);
    Vector bottomLeft(0, size.y, 0);
    // Both screen points become map coordinates in place.
    Top().ScreenToWorld(centre);
    Top().ScreenToWorld(bottomLeft);
    InDialog(QTE_Viewport::VIEW_XY,
             [&](TQteReferenceLoad& dialog)
             {
                 QTest::mouseClick(dialog.btCenter, Qt::LeftButton);
                 // The picture's centre on the view's: its corner half the picture up and to the left.
                 EXPECT_EQ(Record().offset.x, centre.x - 256);
                 // The offset names the picture's top-left corner with y growing upward: a centre
                 // of (100, 50) gives (-156, 178), half of 512 left and half of 256 up.
                 EXPECT_EQ(Record().offset.y, centre.y + 128);
                 // The fields follow the new offset as well as the record.
                 EXPECT_EQ(dialog.edFirstCoord->text().toFloat(), centre.x - 256);
                 EXPECT_EQ(dialog.edSecondCoord->text().toFloat(), centre.y + 128);
                 QTest::mouseClick(dialog.btBottomLeft, Qt::LeftButton);
                 EXPECT_EQ(Record().offset.x, bottomLeft.x);
                 // Bottom-left anchoring lifts the corner by the picture's full 256 rows.
                 EXPECT_EQ(Record().offset.y, bottomLeft.y + 256);
             });
    // The picture's bottom-left corner on the view's: its lowest row and first column at the panel's edge.
    const QRect covered = Covered(Frame(), PICTURE);
    // A fresh grab gives the panel's height for the bottom-row check.
    const QImage frame = document->m_pPanels[QTE_Viewport::VIEW_XY]->grab().toImage();
    EXPECT_EQ(covered.left(), 0);
    EXPECT_EQ(covered.bottom(), frame.height() - 1);
}

TEST_F(ReferenceLoad, OnePathIsLoadedOnceEvenAfterItsFileChanged)
{
    Apply(File("plan.png"));
    // Applying the same path again must reuse this image.
    const PictavoImage* first = Record().image;
    ASSERT_NE(first, nullptr);
    // The file is rewritten as 64×64, yet the record keeps the first 512×256 image, so the path
    // alone decides reuse.
    app.dir().write("plan.png", SolidPng(64, 64, 0xFF20C040));
    Apply(File("plan.png"));
    EXPECT_EQ(Record().image, first);
    EXPECT_EQ(Record().size.x, 512.0f);
    EXPECT_EQ(Record().size.y, 256.0f);

    // A different path does load: sketch.png is 64×32.
    Apply(File("sketch.png"));
    EXPECT_EQ(Record().size.x, 64.0f);
    EXPECT_EQ(Record().size.y, 32.0f);
    // A path differing in case only names another file here.
    app.dir().write("Plan.png", SolidPng(16, 8, PICTURE));
    // Plan.png is a separate 16×8 file and loads as its own path.
    Apply(File("Plan.png"));
    EXPECT_EQ(Record().size.x, 16.0f);
}

TEST_F(ReferenceLoad, AFileThatCannotBeReadKeepsTheOldPicture)
{
    Apply(File("plan.png"));
    const PictavoImage* picture = Record().image;
    // Writing a file inside folder.png makes folder.png a directory, which cannot load as a
    // picture.
    app.dir().write("folder.png/inside.png", "x");
    // 1 + 1099 = 1100 bytes, over the 1023-byte limit named in the logged message.
    const std::string tooLong = "/" + std::string(1099, 'a');
    struct Case
    {
        std::string path;
        std::string recorded;
        const char* logged;
    };
    const Case cases[] = {
        {File("missing.png"), File("missing.png"), NOT_FOUND},
        {File("folder.png"), File("folder.png"), NOT_FOUND},
        // Never cut: that would name another file.
        {tooLong, File("folder.png"), "путь к файлу длиннее 1023 байт"},
    };
    // Each case clears the console and the boxes so only its own messages count.
    for (const Case& c : cases)
    {
        window->reConsole->clear();
        prompts.boxes.clear();
        Apply(c.path);
        EXPECT_TRUE(Logged(c.logged)) << c.path;
        // Exactly one error box per failed load.
        ASSERT_EQ(prompts.boxes.size(), 1u) << c.path;
        EXPECT_EQ(prompts.boxes[0].text, "Не удалось загрузить изображение " + c.path);
        EXPECT_EQ(prompts.boxes[0].caption, "Ошибка");
        EXPECT_EQ(prompts.boxes[0].icon, QTE_PromptService::ICON_ERROR);
        // Image, size and drawing stay as before; the recorded path follows the request, except
        // that the too-long path leaves the earlier folder.png path.
        EXPECT_EQ(Record().image, picture) << c.path;
        EXPECT_EQ(Record().size.x, 512.0f) << c.path;
        EXPECT_EQ(std::string(Record().path), c.recorded) << c.path;
        EXPECT_EQ(Covered(Frame(), PICTURE).isEmpty(), false) << c.path;
    }
    // The missing file's path was recorded, yet its picture is not loaded: asked again, it is tried and
    // said again, and once the file is there it shows.
    Apply(File("missing.png"));
    // The apply above made missing.png the recorded path, so the next apply repeats the same path
    // and still tries the load.
    window->reConsole->clear();
    prompts.boxes.clear();
    Apply(File("missing.png"));
    EXPECT_TRUE(Logged(NOT_FOUND));
    EXPECT_EQ(prompts.boxes.size(), 1u);
    // Once the file exists, the same path loads at 16×8.
    app.dir().write("missing.png", SolidPng(16, 8, PICTURE));
    Apply(File("missing.png"));
    EXPECT_EQ(Record().size.x, 16.0f);
}

TEST_F(ReferenceLoad, AThreeDViewShowsNoPicture)
{
    // The 3D view gets an enabled record with an image, yet its frame shows no picture pixels.
    Apply(File("plan.png"), QTE_Viewport::VIEW_3D);
    EXPECT_TRUE(View(QTE_Viewport::VIEW_3D).m_Reference.enabled);
    EXPECT_NE(View(QTE_Viewport::VIEW_3D).m_Reference.image, nullptr);
    EXPECT_TRUE(Covered(Frame(QTE_Viewport::VIEW_3D), PICTURE).isEmpty());
}

TEST_F(ReferenceLoad, CloseAndDisableHidesThePictureWhichApplyingShowsAgainAtOnce)
{
    Apply(File("plan.png"));
    const PictavoImage* picture = Record().image;
    EXPECT_FALSE(Covered(Frame(), PICTURE).isEmpty());
    InDialog(QTE_Viewport::VIEW_XY,
             [](TQteReferenceLoad& dialog) { QTest::mouseClick(dialog.btCancel, Qt::LeftButton); });
    EXPECT_FALSE(Record().enabled);
    EXPECT_EQ(Record().image, picture);
    EXPECT_TRUE(Covered(Frame(), PICTURE).isEmpty());

    // With the file deleted, showing the picture again can only come from the image already held
    // for that path.
    std::remove(File("plan.png").c_str());
    InDialog(QTE_Viewport::VIEW_XY,
             [](TQteReferenceLoad& dialog) { QTest::mouseClick(dialog.btApplyChanges, Qt::LeftButton); });
    EXPECT_EQ(Record().image, picture);
    EXPECT_FALSE(Covered(Frame(), PICTURE).isEmpty());
}

// A path typed into the field and Enter shows the picture, as "Применить изменения" does; the file dialog
// of "Обзор" does not open over it.
TEST_F(ReferenceLoad, APathTypedAndEnteredShowsThePicture)
{
    InDialog(QTE_Viewport::VIEW_XY,
             [&](TQteReferenceLoad& dialog)
             {
                 // Enter goes to the path field, and the dialog stays open afterwards.
                 dialog.edReferencePath->setFocus();
                 Type(dialog.edReferencePath, File("plan.png"));
                 QTest::keyClick(dialog.edReferencePath, Qt::Key_Return);
                 EXPECT_TRUE(dialog.isVisible());
             });
    // openFilters gets an entry for every file dialog asked for, so empty means Browse never
    // opened.
    EXPECT_TRUE(prompts.openFilters.empty()) << "no file dialog";
    EXPECT_TRUE(Record().enabled);
    EXPECT_EQ(std::string(Record().path), File("plan.png"));
    EXPECT_FALSE(Covered(Frame(), PICTURE).isEmpty());
}

// "Ок" applies what was typed and not applied yet, as "Применить изменения" does, and closes; the path
// is there when the dialog opens again.
TEST_F(ReferenceLoad, OkAppliesATypedPathAndTheDialogShowsItWhenReopened)
{
    InDialog(QTE_Viewport::VIEW_XY,
             [&](TQteReferenceLoad& dialog)
             {
                 Type(dialog.edReferencePath, File("plan.png"));
                 Type(dialog.edFirstCoord, "64");
                 // Ok applies the typed path and offset that were not yet applied, then closes.
                 QTest::mouseClick(dialog.btOk, Qt::LeftButton);
                 EXPECT_FALSE(dialog.isVisible());
             });
    // No boxes means the load succeeded.
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_TRUE(Record().enabled);
    EXPECT_EQ(std::string(Record().path), File("plan.png"));
    EXPECT_EQ(Record().offset.x, 64.0f);
    EXPECT_FALSE(Covered(Frame(), PICTURE).isEmpty());
    InDialog(QTE_Viewport::VIEW_XY,
             [&](TQteReferenceLoad& dialog)
             {
                 EXPECT_EQ(dialog.edReferencePath->text().toStdString(), File("plan.png"));
                 EXPECT_EQ(dialog.edFirstCoord->text(), "64");
             });

    // Unchanged, "Ок" only closes: a disabled picture stays hidden.
    InDialog(QTE_Viewport::VIEW_XY,
             [](TQteReferenceLoad& dialog) { QTest::mouseClick(dialog.btCancel, Qt::LeftButton); });
    InDialog(QTE_Viewport::VIEW_XY,
             [](TQteReferenceLoad& dialog) { QTest::mouseClick(dialog.btOk, Qt::LeftButton); });
    // The record stays disabled although its path and image remain.
    EXPECT_FALSE(Record().enabled);
    EXPECT_TRUE(Covered(Frame(), PICTURE).isEmpty());
}

// A typed path whose file does not load is said, through "Ок" as through "Применить изменения"; "Ок" then
// keeps the dialog open, and the path stays for the next opening.
TEST_F(ReferenceLoad, OkWithAPathThatDoesNotLoadSaysSoAndStaysOpen)
{
    InDialog(QTE_Viewport::VIEW_XY,
             [&](TQteReferenceLoad& dialog)
             {
                 Type(dialog.edReferencePath, File("missing.png"));
                 // The failed load is reported and the dialog stays open for a correction.
                 QTest::mouseClick(dialog.btOk, Qt::LeftButton);
                 EXPECT_TRUE(dialog.isVisible());
                 ASSERT_EQ(prompts.boxes.size(), 1u);
                 EXPECT_EQ(prompts.boxes[0].text, "Не удалось загрузить изображение " + File("missing.png"));
                 // Said once: a second "Ок" closes.
                 QTest::mouseClick(dialog.btOk, Qt::LeftButton);
                 EXPECT_FALSE(dialog.isVisible());
             });
    // Still one box in all: the second Ok did not retry the load.
    EXPECT_EQ(prompts.boxes.size(), 1u);
    // Nothing loaded, so the record has no image.
    EXPECT_EQ(Record().image, nullptr);
    InDialog(QTE_Viewport::VIEW_XY, [&](TQteReferenceLoad& dialog)
             { EXPECT_EQ(dialog.edReferencePath->text().toStdString(), File("missing.png")); });
}

TEST_F(ReferenceLoad, AnUnreadableCoordinateChangesNothingThroughApplyOrOk)
{
    // A pointer to member lets one loop press Apply and then Ok in each round.
    for (QPushButton* TQteReferenceLoad::*button :
         {&TQteReferenceLoad::btApplyChanges, &TQteReferenceLoad::btOk})
    {
        // Letters, a number with trailing letters and an empty field are each rejected.
        for (const char* coordinate : {"abc", "12abc", ""})
        {
            InDialog(QTE_Viewport::VIEW_XY,
                     [&](TQteReferenceLoad& dialog)
                     {
                         Type(dialog.edReferencePath, File("plan.png"));
                         Type(dialog.edSecondCoord, coordinate);
                         QTest::mouseClick(dialog.*button, Qt::LeftButton);
                         EXPECT_TRUE(dialog.isVisible());
                     });
            ASSERT_EQ(prompts.boxes.size(), 1u) << coordinate;
            // The message quotes the text as typed, between single quotes.
            EXPECT_EQ(prompts.boxes[0].text,
                      std::string("'") + coordinate + "' - недопустимое дробное значение");
            EXPECT_EQ(prompts.boxes[0].caption, "Ошибка");
            EXPECT_EQ(prompts.boxes[0].icon, QTE_PromptService::ICON_ERROR);
            prompts.boxes.clear();
        }
    }
    // None of the six attempts reached the record: it stays disabled with no image, an empty path,
    // a zero offset and a scale of 1.
    EXPECT_FALSE(Record().enabled);
    EXPECT_EQ(Record().image, nullptr);
    EXPECT_EQ(Record().path[0], '\0');
    EXPECT_EQ(Record().offset.x, 0.0f);
    EXPECT_EQ(Record().scale, 1.0f);
}

TEST_F(ReferenceLoad, BrowseFillsThePathFromTheFileDialogOfferingAllSupportedFormats)
{
    // The first Browse returns this path; the second gets nullopt, as a cancelled dialog would.
    prompts.openPaths = {File("план.png"), std::nullopt};
    InDialog(QTE_Viewport::VIEW_XY,
             [&](TQteReferenceLoad& dialog)
             {
                 QTest::mouseClick(dialog.btBrowseReference, Qt::LeftButton);
                 EXPECT_EQ(dialog.edReferencePath->text().toStdString(), File("план.png"));
                 // Cancelled, the path stays.
                 QTest::mouseClick(dialog.btBrowseReference, Qt::LeftButton);
                 EXPECT_EQ(dialog.edReferencePath->text().toStdString(), File("план.png"));
             });
    // One filter string per Browse press.
    ASSERT_EQ(prompts.openFilters.size(), 2u);
    EXPECT_EQ(
        prompts.openFilters[0],
        "Изображения в формате JPEG|*.jpg|Изображения в формате PNG|*.png|Изображения в формате TGA|*.tga|"
        "Все поддерживаемые форматы изображений|*.png;*.tga;*.jpg");
    // Index 4 picks the fourth pair, all supported formats, both times.
    EXPECT_EQ(prompts.openFilterIndexes, (std::vector<int>{4, 4}));
}
