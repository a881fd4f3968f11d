// The face texture window opened with the main window's texture button on a new map, its controls used
// as a user uses them.
#include "ui/QteTextureApplication.h"

#include "core/DocTexture.h"
#include "core/EditorOptions.h"
#include "core/TextureImageAccess.h"
#include "core/ThreadPauseFlags.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/EditorWindowServices.h"
#include "document/MapFace.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/TexturesWindowsFixture.h"
#include "ui/QteProgressForm.h"
#include "ui/QteTexturesBrowser.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cmath>

#include <memory>
#include <vector>

namespace
{
// Fixture for the face window over a new Half-Life map with two boxes: the cube at the origin and,
// 64 units to its right, the other box. Tests can then select one brush, or faces from both. The
// window and a progress form are members with the main window as parent.
class TextureApplicationTest : public MainWindowFixture
{
protected:
    // Both lock globals are cleared, so each test starts with the axes free whatever an earlier
    // test left in them.
    TextureApplicationTest()
    {
        AddGame("Half-Life");
        documentWindow = window->miCreateNewClick();
        document = documentWindow->m_pDocument.get();
        cube = MapDocumentFixture::AddBox(document, Vector(0, 0, 0), Vector(64, 64, 64));
        other = MapDocumentFixture::AddBox(document, Vector(128, 0, 0), Vector(192, 64, 64));
        g_bTextureULock = false;
        g_bTextureVLock = false;
    }
    // Puts back the globals the tests change: the lock that the locked-U test turns on and the
    // selection mask that the mask button turns off. The next test then sees these defaults.
    ~TextureApplicationTest() override
    {
        g_bTextureULock = false;
        g_bTextureVLock = false;
        EditorOptions.g_bShowSelectionMask = true;
    }

    // Sets both the object's flag and the selection list, the two things the tests later check
    // separately. Nothing here stops one object from being listed twice.
    void Select(QTE_SelectableObject* object)
    {
        object->m_bSelected = true;
        document->m_Selection.push_back(object);
    }
    // The name must match a QToolButton child of the main window.
    void ClickButton(const char* name)
    {
        QTest::mouseClick(window->findChild<QToolButton*>(name), Qt::LeftButton);
    }
    // The select tool and the face window, from the main window's texture button.
    void OpenWindow()
    {
        // Goes through the main window's button rather than showing the form directly. The tool
        // switch and the brush-to-faces change that the tests check then happen as they do for a
        // user.
        ClickButton("btTextureTool");
        // A failing ASSERT here only returns from this helper; the calling test runs on and fails
        // on its own checks.
        ASSERT_TRUE(form.isVisible());
    }
    // Filters the selection by Classify, so brushes or other objects in the list are skipped.
    // Order follows the selection list, which the rotation test relies on to pair each face with
    // its clone.
    std::vector<QTE_MapFace*> SelectedFaces() const
    {
        std::vector<QTE_MapFace*> faces;
        for (QTE_SelectableObject* object : document->m_Selection)
        {
            if (object->Classify() == SO_MAP_FACE)
                faces.push_back(static_cast<QTE_MapFace*>(object));
        }
        return faces;
    }
    // On the box's indicator, where a click toggles it.
    static void ClickBox(QCheckBox* box)
    {
        // Clicks at x 8 and at half the box's height, e.g. at y 10 for a box 20 pixels high.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }
    // The number typed and ended with Enter, where it counts.
    static void Type(QDoubleSpinBox* spin, const char* text)
    {
        // Focus first, so the key clicks reach this spin box rather than whichever widget had
        // focus.
        spin->setFocus();
        // Ctrl+A selects the whole current text, so "2" replaces the old value instead of being
        // appended to it.
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, text);
        QTest::keyClick(spin, Qt::Key_Return);
    }

    // Kept to read the action line that the texture button's conversion writes.
    TQteProgressForm progress{window.get()};
    TQteTextureApplication form{window.get()};
    TQteDocumentWindow* documentWindow = nullptr;
    QTE_Document* document = nullptr;
    QTE_BrushObject* cube = nullptr;
    QTE_BrushObject* other = nullptr;
};

// The face window over a map whose textures have pictures (the WAD3 pack of the textures windows): a
// red cube and, to its right, a red box, both faced by the 3D view's camera.
class TextureApplicationInTheView : public TexturesWindows
{
protected:
    // Distance from the camera to the faces at y = 0; At uses it to turn an x on those faces into
    // a pixel column.
    static constexpr float DISTANCE = 96;

    // The other box starts at x 96, leaving a gap from 64 to 96 after the cube; the
    // applied-texture test samples that gap at x 80.
    TextureApplicationInTheView()
    {
        cube = MapDocumentFixture::AddBox(document, Vector(0, 0, 0), Vector(64, 64, 64), "wall_red");
        other = MapDocumentFixture::AddBox(document, Vector(96, 0, 0), Vector(192, 64, 64), "wall_red");
        // Level, in front of the middle of the cube's face at y = 0, looking along +y.
        View().m_Camera.SetPosition(Vector(32, -DISTANCE, 32));
        View().m_Camera.SetAngles(Vector(90, 0, 0));
    }
    ~TextureApplicationInTheView() override { EditorOptions.g_bShowSelectionMask = true; }

    QTE_Viewport& View() const { return *documentWindow->m_pViewports[0]; }
    // Redraws before grabbing, so the shot shows the current state, e.g. just after Apply.
    QImage Frame() const
    {
        View().Redraw();
        return ScreenshotOf(documentWindow->m_pPanels[0]);
    }
    // The pixel of the frame's middle row that shows the point of the faces at y = 0 with that x (the
    // options' field of view is the horizontal one).
    static QRgb At(const QImage& frame, float x)
    {
        // Half the width the view covers at the faces' distance: tan(fov / 2) * DISTANCE, with fov
        // * pi / 360 being half the angle in radians. A field of view of 90 gives tan 45° = 1, so
        // halfWidth is 96.
        const float halfWidth = std::tan(EditorOptions.m_flFov * 3.14159265f / 360.0f) * DISTANCE;
        // Position across the frame from -1 at the left edge to 1 at the right, relative to the
        // camera's x of 32. With halfWidth 96, x 80 gives 0.5, which in a frame 800 wide maps to
        // column 1.5 * 0.5 * 800 = 600.
        const float across = (x - 32.0f) / halfWidth;
        return frame.pixel(static_cast<int>((1.0f + across) * 0.5f * static_cast<float>(frame.width())),
                           frame.height() / 2);
    }
    // The one channel (0 red, 1 green, 2 blue) that is bright, the others dark.
    static bool Shows(QRgb pixel, int channel)
    {
        const int values[] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
        for (int i = 0; i < 3; ++i)
        {
            // Bright means at least 120 in the named channel, with the other two at most 60. For
            // example, (200, 40, 30) shows red, but (200, 70, 30) does not.
            if (i == channel ? values[i] < 120 : values[i] > 60)
                return false;
        }
        return true;
    }
    // Used only in failure messages, to show the sampled colour.
    static std::string Text(QRgb pixel)
    {
        return std::to_string(qRed(pixel)) + " " + std::to_string(qGreen(pixel)) + " " +
               std::to_string(qBlue(pixel));
    }

    TQteProgressForm progress{window.get()};
    TQteTextureApplication form{window.get()};
    QTE_BrushObject* cube = nullptr;
    QTE_BrushObject* other = nullptr;
};
} // namespace

// Checks the captions, tooltips and prefix the window is built with, then that the caption's
// suffix follows the mode actions.
TEST_F(TextureApplicationTest, CarriesItsControlsAndTheCaptionFollowsTheMode)
{
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Наложение текстуры, Наложение"));
    EXPECT_EQ(form.size(), QSize(580, 328));
    const std::pair<const char*, const char*> buttons[] = {
        {"btApply", "Применить"},       {"btBrowse", "Обзор..."}, {"btReplace", "Заменить..."},
        {"btHideMask", "Убрать маску"}, {"btReset", "Сбросить"},  {"btMode", "Режим"},
    };
    // Streaming the name into the expectation tells which button failed.
    for (const auto& [name, caption] : buttons)
        EXPECT_EQ(form.findChild<QPushButton*>(name)->text(), QString::fromUtf8(caption)) << name;
    const std::pair<const char*, const char*> hints[] = {
        {"btJFit", "Подогнать"}, {"btJUp", "Верх"},     {"btJLeft", "Лево"},
        {"btJCenter", "Центр"},  {"btJRight", "Право"}, {"btJDown", "Низ"},
    };
    for (const auto& [name, hint] : hints)
        EXPECT_EQ(form.findChild<QToolButton*>(name)->toolTip(), QString::fromUtf8(hint)) << name;
    EXPECT_EQ(form.cbThreatAsOne->text(), QString::fromUtf8("Обрабатывать как один"));
    EXPECT_EQ(form.cbULock->toolTip(), QString::fromUtf8("Блокировка этой оси"));
    EXPECT_EQ(form.seLmScale->prefix(), "x");

    // The mode actions are triggered directly, not through their menu.
    form.miSeamlessCopy->trigger();
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Наложение текстуры, Бесшовное копирование"));
    form.miSelect->trigger();
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Наложение текстуры, Выделение"));
}

TEST_F(TextureApplicationTest, TheTextureButtonTurnsTheSelectedBrushIntoItsFacesAndShowsTheLastOne)
{
    // Values unlike the defaults are put on the brush's last face, so the fields can only show
    // them if the window reads that face.
    Select(cube);
    QTE_MapFace* last = cube->m_Faces[cube->m_Faces.count - 1];
    last->m_TexInfo.uShift = 12;
    last->m_TexInfo.vScale = 3;
    last->m_TexInfo.lightmapScale = 8;

    OpenWindow();

    EXPECT_EQ(documentWindow->ActiveToolId(), 1);
    EXPECT_FALSE(cube->m_bSelected);
    const std::vector<QTE_MapFace*> faces = SelectedFaces();
    // The selection holds exactly the brush's faces: the brush is taken out of the list, not only
    // unmarked.
    ASSERT_EQ(faces.size(), static_cast<size_t>(cube->m_Faces.count));
    EXPECT_EQ(document->m_Selection.count, cube->m_Faces.count);
    for (QTE_MapFace* face : faces)
        EXPECT_TRUE(face->m_bSelected);
    EXPECT_EQ(form.seOffsetX->value(), 12.0);
    EXPECT_EQ(form.seScaleY->value(), 3.0);
    EXPECT_EQ(form.seLmScale->value(), 8);
    // Only the ending is compared, so earlier text may precede the phrase on the label.
    EXPECT_TRUE(progress.lbCurrentAction->text().endsWith(
        QString::fromUtf8("Определяю фейсы брашев в выделенном...")))
        << progress.lbCurrentAction->text().toStdString();

    // One face: its axes in the window's two formats.
    document->ResetSelection();
    Select(last);
    // The U axis z of 0.125 needs the third decimal that the U format keeps for z. The expected
    // strings are built from the face after the edit, so they follow whatever the edit left.
    last->m_TexInfo.uAxis = Vector(1, 0, 0.125f);
    Type(form.seScaleX, "2");
    char u[64];
    char v[64];
    const qte_face_texinfo_s& info = last->m_TexInfo;
    std::snprintf(u, sizeof(u), "%0.2f %0.2f %0.3f %0.2f", info.uAxis.x, info.uAxis.y, info.uAxis.z,
                  info.uShift);
    std::snprintf(v, sizeof(v), "%0.2f %0.2f %0.2f %0.2f", info.vAxis.x, info.vAxis.y, info.vAxis.z,
                  info.vShift);
    EXPECT_EQ(form.edUAxis->text(), u);
    EXPECT_EQ(form.edVAxis->text(), v);
    EXPECT_EQ(info.uScale, 2.0f);
}

TEST_F(TextureApplicationTest, WhileItShowsDeleteAndTheOtherToolButtonsChangeNothing)
{
    Select(cube);
    OpenWindow();
    const uint32_t objects = document->m_Objects.count;
    const uint32_t selected = document->m_Selection.count;

    // Delete goes through the main window's action while the face window shows.
    window->findChild<QAction*>("miDelete")->trigger();
    // Each tool button clicked in turn must leave the active tool at 1.
    for (const char* button : {"btCameraTool", "btMagnifyTool", "btNewBrush", "btClipTool", "btVertexTool"})
    {
        ClickButton(button);
        EXPECT_EQ(documentWindow->ActiveToolId(), 1) << button;
    }
    EXPECT_EQ(document->m_Objects.count, objects);
    EXPECT_EQ(document->m_Selection.count, selected);

    // Closed, the faces stay listed without their marks.
    form.close();
    EXPECT_EQ(document->m_Selection.count, selected);
    for (QTE_MapFace* face : SelectedFaces())
        EXPECT_FALSE(face->m_bSelected);
    // Once the window is closed, the tool buttons work again: the vertex tool becomes tool 5.
    ClickButton("btVertexTool");
    EXPECT_EQ(documentWindow->ActiveToolId(), 5);
}

TEST_F(TextureApplicationTest, ALockedUKeepsItsScaleShiftAndAxisThroughEditsAndReset)
{
    Select(cube);
    OpenWindow();
    // These values are set after opening, so the form has not loaded them; the locked U must keep
    // them whatever its fields hold.
    for (QTE_MapFace* face : SelectedFaces())
    {
        face->m_TexInfo.uAxis = Vector(0.6f, 0.8f, 0);
        face->m_TexInfo.uShift = 7;
        face->m_TexInfo.uScale = 1;
    }
    // One click must set both the form's lockU and the global g_bTextureULock.
    ClickBox(form.cbULock);
    ASSERT_TRUE(form.lockU);
    EXPECT_TRUE(g_bTextureULock);

    // Scale X and offset X touch U, offset Y touches V; Reset then runs on all of them. The checks
    // below expect U's axis and shift kept and V's shift back at 0 despite the 5 typed.
    Type(form.seScaleX, "4");
    Type(form.seOffsetX, "9");
    Type(form.seOffsetY, "5");
    QTest::mouseClick(form.btReset, Qt::LeftButton);

    for (QTE_MapFace* face : SelectedFaces())
    {
        EXPECT_EQ(face->m_TexInfo.uAxis, Vector(0.6f, 0.8f, 0));
        EXPECT_EQ(face->m_TexInfo.uShift, 7.0f);
        EXPECT_EQ(face->m_TexInfo.vShift, 0.0f) << "V is reset";
    }
}

TEST_F(TextureApplicationTest, EachRotationChangeTurnsTheFacesByTheValueShown)
{
    Select(cube);
    OpenWindow();
    // The value is set to 1 before the clones are taken, so whatever that change did to the faces
    // is already in them. Each clone then gets RotateTexture(2), the value that the step up shows.
    form.seRotation->setValue(1);
    std::vector<std::unique_ptr<QTE_MapFace>> expected;
    for (QTE_MapFace* face : SelectedFaces())
    {
        // Clone(nullptr) returns a face owned here by the unique_ptr; the clones are used only to
        // compute expected values.
        expected.emplace_back(face->Clone(nullptr));
        expected.back()->RotateTexture(2);
    }
    form.seRotation->stepUp();
    ASSERT_EQ(form.seRotation->value(), 2.0);
    const std::vector<QTE_MapFace*> faces = SelectedFaces();
    for (size_t i = 0; i < faces.size(); ++i)
    {
        EXPECT_NEAR(faces[i]->m_TexInfo.rotation, expected[i]->m_TexInfo.rotation, 1e-4f);
        EXPECT_NEAR(faces[i]->m_TexInfo.uAxis.x, expected[i]->m_TexInfo.uAxis.x, 1e-5f);
        EXPECT_NEAR(faces[i]->m_TexInfo.uAxis.y, expected[i]->m_TexInfo.uAxis.y, 1e-5f);
        EXPECT_NEAR(faces[i]->m_TexInfo.uAxis.z, expected[i]->m_TexInfo.uAxis.z, 1e-5f);
    }
}

TEST_F(TextureApplicationTest, JustificationButtonsPassTheirModesAndTreatAsOneSpansTheFaces)
{
    // One face from each brush, so treating them as one must span two separate brushes.
    QTE_MapFace* a = cube->m_Faces[0];
    QTE_MapFace* b = other->m_Faces[0];
    Select(a);
    Select(b);
    OpenWindow();
    const std::pair<const char*, int> buttons[] = {
        {"btJFit", JUSTIFY_FIT},       {"btJUp", JUSTIFY_TOP},      {"btJLeft", JUSTIFY_LEFT},
        {"btJCenter", JUSTIFY_CENTER}, {"btJRight", JUSTIFY_RIGHT}, {"btJDown", JUSTIFY_BOTTOM},
    };
    // Every button runs twice, first on each face alone and then as one. The box is clicked only
    // when its state differs from the pass's.
    for (bool asOne : {false, true})
    {
        if (form.cbThreatAsOne->isChecked() != asOne)
            ClickBox(form.cbThreatAsOne);
        ASSERT_EQ(form.treatAsOne, asOne);
        for (const auto& [name, mode] : buttons)
        {
            // Clones are taken before each click, so each button's expectation builds on what the
            // previous button left on the faces.
            std::unique_ptr<QTE_MapFace> expectA(a->Clone(nullptr));
            std::unique_ptr<QTE_MapFace> expectB(b->Clone(nullptr));
            Vector pointsA[6];
            Vector pointsB[6];
            if (asOne)
            {
                Vector extents[6];
                a->GetExtremePoints(pointsA);
                b->GetExtremePoints(pointsB);
                // For each axis, slot axis * 2 takes whichever face's point has the smaller
                // coordinate and slot axis * 2 + 1 the larger. For example, a minimum x of 0 on a
                // and 128 on b keeps a's point. Ties keep a's point, because the comparison is
                // strict.
                for (int axis = 0; axis < 3; ++axis)
                {
                    extents[axis * 2] = pointsB[axis * 2][axis] < pointsA[axis * 2][axis] ? pointsB[axis * 2]
                                                                                          : pointsA[axis * 2];
                    extents[axis * 2 + 1] = pointsB[axis * 2 + 1][axis] > pointsA[axis * 2 + 1][axis]
                                                ? pointsB[axis * 2 + 1]
                                                : pointsA[axis * 2 + 1];
                }
                // Both faces are then justified against the same six points.
                std::copy(extents, extents + 6, pointsA);
                std::copy(extents, extents + 6, pointsB);
            }
            else
            {
                a->GetExtremePoints(pointsA);
                b->GetExtremePoints(pointsB);
            }
            expectA->JustifyTexture(mode, pointsA);
            expectB->JustifyTexture(mode, pointsB);

            QTest::mouseClick(form.findChild<QToolButton*>(name), Qt::LeftButton);

            // Only a's shifts and b's U shift and U scale are compared.
            EXPECT_NEAR(a->m_TexInfo.uShift, expectA->m_TexInfo.uShift, 1e-3f) << name << asOne;
            EXPECT_NEAR(a->m_TexInfo.vShift, expectA->m_TexInfo.vShift, 1e-3f) << name << asOne;
            EXPECT_NEAR(b->m_TexInfo.uShift, expectB->m_TexInfo.uShift, 1e-3f) << name << asOne;
            EXPECT_NEAR(b->m_TexInfo.uScale, expectB->m_TexInfo.uScale, 1e-5f) << name << asOne;
        }
    }
}

TEST_F(TextureApplicationTest, ApplyPutsTheWindowsTextureOnTheFacesAndTheMaskButtonToggles)
{
    Select(cube);
    OpenWindow();
    // The texture is looked up by name in the new map's game. The ASSERT stops the test if the
    // game lacks it.
    QTE_DocTexture* chosen = document->GetTexture("EMO");
    ASSERT_NE(chosen, nullptr);
    // The texture is set directly on the form, bypassing the browser.
    form.texture = chosen;
    QTest::mouseClick(form.btApply, Qt::LeftButton);
    for (QTE_MapFace* face : SelectedFaces())
        EXPECT_EQ(face->m_pTexture, chosen);

    // An image not loaded yet counts as 256 by 256.
    form.UpdateControls();
    // The size check runs only when Width() reports 256; any other width skips it.
    if (chosen->Width() == 256)
    {
        EXPECT_EQ(form.lbSize->text(), "256x256");
    }

    ASSERT_TRUE(EditorOptions.g_bShowSelectionMask);
    // Each click flips both the option and the button's caption; two clicks restore both.
    QTest::mouseClick(form.btHideMask, Qt::LeftButton);
    EXPECT_FALSE(EditorOptions.g_bShowSelectionMask);
    EXPECT_EQ(form.btHideMask->text(), QString::fromUtf8("Показать маску"));
    QTest::mouseClick(form.btHideMask, Qt::LeftButton);
    EXPECT_TRUE(EditorOptions.g_bShowSelectionMask);
    EXPECT_EQ(form.btHideMask->text(), QString::fromUtf8("Убрать маску"));
}

// A face picked shows its own texture name, though the catalogue lacks it. That texture is its map's:
// the window forgets it when the map closes, and Apply on the map opened next leaves that map's faces as
// they are.
TEST_F(TextureApplicationTest, AMissingTextureShownIsForgottenWithItsMap)
{
    Select(cube);
    OpenWindow();
    // As the select tool tells the window of a face picked.
    QTE_GetEditorWindowServices()->LoadFromFace(cube->m_Faces[2]);
    EXPECT_EQ(form.lbTextureName->text(), "BRICK");
    ASSERT_NE(form.texture, nullptr);
    ASSERT_STREQ(form.texture->m_pTexture->name, "BRICK");
    // The map is marked unmodified, so closing goes ahead as for an unmodified map.
    document->m_iModified = DOC_UNMODIFIED;
    documentWindow->parentWidget()->close();
    // Lets the events queued by the close run before the check.
    QTest::qWait(1);
    EXPECT_EQ(form.texture, nullptr);

    documentWindow = window->miCreateNewClick();
    document = documentWindow->m_pDocument.get();
    QTE_BrushObject* box = MapDocumentFixture::AddBox(document, Vector(0, 0, 0), Vector(32, 32, 32), "GRASS");
    for (QTE_MapFace* face : box->m_Faces)
        Select(face);
    // With the window's texture forgotten, Apply must leave the new map's GRASS on every face.
    QTest::mouseClick(form.btApply, Qt::LeftButton);
    for (const QTE_MapFace* face : box->m_Faces)
        EXPECT_STREQ(face->m_pTexture->m_pTexture->name, "GRASS");
}

TEST_F(TextureApplicationTest, ABrushUndoneAwayLeavesNoFaceOfItInTheSelection)
{
    Select(cube);
    OpenWindow();
    ASSERT_GT(document->m_Selection.count, 0u);
    // The brush is removed while its faces are selected; none of its faces may stay in the
    // selection.
    document->RemoveObject(cube);
    EXPECT_EQ(SelectedFaces().size(), 0u);
    // The window's handlers meet an empty selection.
    Type(form.seScaleX, "3");
    QTest::mouseClick(form.btJFit, Qt::LeftButton);
}

TEST_F(TextureApplicationTest, ThePreviewClearsToGreenUnderTheWindowsTexture)
{
    Select(cube);
    OpenWindow();
    // With no texture, the preview shows only its clear colour, sampled at the centre.
    form.texture = nullptr;
    // The preview's timer draws it while the window shows.
    QTest::qWait(300);
    const QImage preview = ScreenshotOf(form.GLPreview);
    ASSERT_FALSE(preview.isNull());
    const QRgb centre = preview.pixel(preview.width() / 2, preview.height() / 2);
    EXPECT_TRUE(qGreen(centre) > 200 && qRed(centre) < 60 && qBlue(centre) < 60)
        << SaveScreenshot(preview, "face_window_preview");
}

TEST_F(TextureApplicationInTheView, ApplyShowsTheBrowsedTextureOnTheSelectedFacesOnly)
{
    // The colour checks rely on a 3D view drawn textured.
    ASSERT_EQ(View().m_iViewMode, QTE_Viewport::VIEW_3D);
    ASSERT_EQ(View().m_iRenderType, QTE_DocumentViewport::RENDER_TEXTURED);
    // This fixture has no Select helper, so the flag and the list are set directly.
    cube->m_bSelected = true;
    document->m_Selection.push_back(cube);
    QTest::mouseClick(window->findChild<QToolButton*>("btTextureTool"), Qt::LeftButton);
    ASSERT_TRUE(form.isVisible());
    // The selected faces' mask off, so the view shows their texture as it is.
    QTest::mouseClick(form.btHideMask, Qt::LeftButton);

    // "Обзор..." opens the browser for a pick; drawing the pack loads its pictures.
    QTest::mouseClick(form.btBrowse, Qt::LeftButton);
    ASSERT_TRUE(browser->isVisible());
    ShowPack();
    BrowserFrame();
    // Both pictures are waited for, so the before-frame's red comes from the picture itself.
    WaitLoaded({"wall_red", "floor_blue"});
    const QImage before = Frame();
    // x 32 is the cube's middle, 112 lies 16 units into the other box, and 80 falls in the gap
    // between them. With halfWidth 96, x 112 sits at 0.83 across, inside the frame.
    const float cubeMiddle = 32;
    const float otherMiddle = 96 + 16;
    const float gap = 80;
    ASSERT_TRUE(Shows(At(before, cubeMiddle), 0))
        << Text(At(before, cubeMiddle)) << " " << SaveScreenshot(before, "face_window_before");
    ASSERT_TRUE(Shows(At(before, otherMiddle), 0)) << Text(At(before, otherMiddle));

    // The third texture, blue, double-clicked: the pick closes the browser and names it in the window.
    PointAt(browser->pnTextures, {340, 76});
    QTest::mouseDClick(browser->pnTextures, Qt::LeftButton, {}, {340, 76});
    // The pick closes the browser.
    ASSERT_FALSE(browser->isVisible());
    EXPECT_EQ(form.lbTextureName->text(), "floor_blue");
    // Picked, not yet applied: the view still shows red.
    EXPECT_TRUE(Shows(At(Frame(), cubeMiddle), 0));

    QTest::mouseClick(form.btApply, Qt::LeftButton);
    const QImage after = Frame();
    const std::string shot = SaveScreenshot(after, "face_window_applied");
    // The cube turns blue, while the unselected box and the gap keep exactly their earlier pixels.
    EXPECT_TRUE(Shows(At(after, cubeMiddle), 2)) << Text(At(after, cubeMiddle)) << " " << shot;
    EXPECT_NE(At(after, cubeMiddle), At(before, cubeMiddle)) << shot;
    EXPECT_EQ(At(after, otherMiddle), At(before, otherMiddle))
        << "the box not selected keeps its texture " << shot;
    EXPECT_EQ(At(after, gap), At(before, gap)) << shot;
    for (QTE_MapFace* face : cube->m_Faces)
        EXPECT_STREQ(face->m_pTexture->m_pTexture->name, "floor_blue");
}

TEST_F(TextureApplicationInTheView, UntilItsPictureLoadsThePreviewShowsTheLoadingFrameAndTheSizeOf256)
{
    cube->m_bSelected = true;
    document->m_Selection.push_back(cube);
    QTest::mouseClick(window->findChild<QToolButton*>("btTextureTool"), Qt::LeftButton);
    QTest::mouseClick(form.btBrowse, Qt::LeftButton);
    ASSERT_TRUE(browser->isVisible());
    // The loader is paused before the pack is drawn, so floor_blue stays queued until the resume.
    QTE_PauseThread(QTE_PAUSE_TEXTURE_LOADER);
    ShowPack();
    BrowserFrame();
    ASSERT_EQ(QTE_TextureLoadState(Catalogue("floor_blue")), QTE_TEXTURE_QUEUED);
    PointAt(browser->pnTextures, {340, 76});
    QTest::mouseDClick(browser->pnTextures, Qt::LeftButton, {}, {340, 76});
    ASSERT_EQ(form.lbTextureName->text(), "floor_blue");
    // While the picture is unloaded, the size label reads 256x256.
    EXPECT_EQ(form.lbSize->text(), "256x256");

    // The preview's timer draws while the window shows: the loading frame over the green clear.
    QTest::qWait(300);
    const QImage loading = ScreenshotOf(form.GLPreview);
    const QRgb waiting = loading.pixel(loading.width() / 2, loading.height() / 2);
    const std::string shot = SaveScreenshot(loading, "face_window_loading");
    // The loading frame is grey throughout: no green of the clear, no blue of the picture.
    EXPECT_TRUE(qRed(waiting) == qGreen(waiting) && qGreen(waiting) == qBlue(waiting)) << shot;
    // Grey must not be black, so a blank preview does not pass as the loading frame.
    EXPECT_NE(waiting, qRgb(0, 0, 0)) << shot;

    // After resuming and loading, the preview's centre must be exactly pure blue.
    QTE_ResumeThreads();
    WaitLoaded({"floor_blue"});
    QTest::qWait(300);
    const QImage loaded = ScreenshotOf(form.GLPreview);
    EXPECT_EQ(loaded.pixel(loaded.width() / 2, loaded.height() / 2), qRgb(0, 0, 255))
        << SaveScreenshot(loaded, "face_window_loaded");
}
