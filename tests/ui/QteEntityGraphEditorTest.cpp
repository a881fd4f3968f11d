// The entity graph editor on a map of a game whose FGD has a class with target keys: opened by the
// main window's button or loaded from entities, driven by real frames of its canvas and mouse events
// on its panel, with the cursor scripted.
#include "ui/QteEntityGraphEditor.h"

#include "brgui/HostBinding.h"
#include "brgui/UIXFont.h"
#include "core/Console.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/EntityNode.h"
#include "document/FGDLoader.h"
#include "document/GameConfig.h"
#include "tests/support/ScriptedCursor.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/EntityGraphCanvas.h"
#include "ui/EntityGraphGeometry.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <cstdlib>
#include <cstring>

namespace
{
class EntityGraphEditorTest : public MainWindowFixture
{
protected:
    EntityGraphEditorTest()
    {
        // The FGD defines a relay whose key 0 is a target_source name and whose key 1 is a
        // target_destination. It also defines a class with no keys, used for width checks.
        qte_game_cfg_s* game = AddGame("Half-Life");
        app.dir().write("game.fgd", "@PointClass = relay : \"Relay\"\n"
                                    "[\n"
                                    "  targetname(target_source) : \"Name\"\n"
                                    "  target(target_destination) : \"Target\"\n"
                                    "]\n"
                                    "@PointClass = a_class_with_a_rather_long_name : \"Long\" []\n");
        // The game's FGD list is set up with a single entry pointing at the file just written.
        game->m_pszFGDFiles = static_cast<char**>(calloc(1, sizeof(char*)));
        game->m_pszFGDFiles[0] = strdup(app.dir().file("game.fgd").c_str());
        game->m_iFGDCount = 1;
        // The editor is built before BrGuiInit so its panel's GL context exists when the toolkit's
        // fonts are made.
        editor = new TQteEntityGraphEditor(window.get());
        // The panel's view draws the toolkit's fonts, as the textures browser's does in the editor.
        editor->pnGL->makeCurrent();
        BrGuiInit();
        documentWindow = window->miCreateNewClick();
        map = documentWindow->m_pDocument.get();
    }
    ~EntityGraphEditorTest() override
    {
        // The editor is deleted before the toolkit shuts down, the reverse of the constructor's
        // order.
        delete editor;
        editor = nullptr;
        BrGuiShutdown();
    }

    QTE_Entity* Entity(const char* className, const Vector& origin)
    {
        auto* entity = new QTE_Entity;
        // The class comes from the map's own FGD loader, and no keys are added beyond what the
        // class defines.
        entity->SetClass(map->m_pFGDLoader->FindClass(className), QTE_Entity::AddedKeys::EMPTY);
        entity->SetOrigin(origin);
        map->AddEntity(entity);
        return entity;
    }
    // A relay at the point: key 0 its name, key 1 its target.
    QTE_Entity* Relay(const char* name, const char* target, const Vector& origin)
    {
        QTE_Entity* entity = Entity("relay", origin);
        entity->SetKeyValue(0, name);
        entity->SetKeyValue(1, target);
        return entity;
    }

    // Shown without a modal loop, frames drawn by the test alone.
    void ShowLoaded(const std::vector<QTE_SelectableObject*>& objects)
    {
        editor->Load(objects);
        editor->show();
        // The heartbeat timer is stopped so that frames run only when the test calls Frame. Frame
        // invokes the timer's slot directly.
        editor->tmrHeartbeat->stop();
        Frame();
    }
    void Frame() { editor->tmrHeartbeatTimer(); }
    QImage Shot() const { return editor->pnGL->grab().toImage(); }
    QTE_EGEditorGUI& Gui() const { return *editor->gui; }

    // The cursor over the panel's point.
    void CursorAt(const Vector& point)
    {
        // The scripted cursor holds screen coordinates, so panel points are mapped through
        // mapToGlobal.
        const QPoint screen = editor->pnGL->mapToGlobal(QPoint(int(point.x), int(point.y)));
        cursor.x = screen.x();
        cursor.y = screen.y();
    }
    void Press(Qt::MouseButton button, const Vector& point)
    {
        CursorAt(point);
        // The cursor is moved to the same point before the event, so the frame that follows reads
        // the pick where the press landed.
        QTest::mousePress(editor->pnGL, button, {}, QPoint(int(point.x), int(point.y)));
        Frame();
    }
    void Release(Qt::MouseButton button, const Vector& point)
    {
        CursorAt(point);
        QTest::mouseRelease(editor->pnGL, button, {}, QPoint(int(point.x), int(point.y)));
        Frame();
    }
    // The middle of a socket's quad.
    static Vector SocketCentre(const QTE_EGSocket& socket)
    {
        Vector topLeft, bottomRight;
        socket.node->SocketQuad(socket, topLeft, bottomRight);
        return (topLeft + bottomRight) * 0.5f;
    }
    // The title bar is taken as 10 pixels right and down from the node's corner.
    static Vector TitleBarPoint(const QTE_EntityNode& node) { return node.position + Vector(10, 10, 0); }
    std::vector<QTE_EntityNode*> Nodes() const
    {
        return std::vector<QTE_EntityNode*>(Gui().nodes.begin(), Gui().nodes.end());
    }

    ScriptedCursor cursor;
    ScriptedQuestions prompts;
    TQteEntityGraphEditor* editor = nullptr;
    TQteDocumentWindow* documentWindow = nullptr;
    QTE_Document* map = nullptr;
};
} // namespace

TEST_F(EntityGraphEditorTest, LoadingShowsTheWindowModallyWithTheEntityAndTheLinkedOnes)
{
    QTE_Entity* source = Relay("start", "doors", Vector(20, 20, 0));
    QTE_Entity* first = Relay("doors", "", Vector(300, 20, 0));
    QTE_Entity* second = Relay("DOORS", "", Vector(300, 200, 0));
    Relay("elsewhere", "", Vector(0, 300, 0));

    bool modal = false;
    QString caption;
    QStringList items;
    std::vector<QTE_EntityNode*> shown;
    // LoadEntities blocks in a modal loop. A zero-delay shot runs once that loop is going, reads
    // the window, and closes it to let LoadEntities return.
    QTimer::singleShot(0, editor,
                       [&]
                       {
                           modal = editor->isVisible() && editor->isModal();
                           caption = editor->windowTitle();
                           for (QAction* item : editor->MainMenu->actions())
                               items << item->text();
                           shown = Nodes();
                           editor->close();
                       });
    editor->LoadEntities({source});

    EXPECT_TRUE(modal);
    EXPECT_EQ(caption, QString::fromUtf8("Редактирование графа сущности"));
    EXPECT_EQ(items, QStringList({QString::fromUtf8("Применить изменения"), QString::fromUtf8("Отмена")}));
    // Only the loaded entity and the ones its target names are shown. "elsewhere" is left out.
    EXPECT_EQ(shown, (std::vector<QTE_EntityNode*>{source->m_pNode, first->m_pNode, second->m_pNode}));
    // The target "doors" links to both "doors" and "DOORS", so name matching ignores case.
    EXPECT_EQ(source->m_pNode->outputs[1]->links.count, 2u);
    // Loaded nodes are placed at their entity's origin.
    EXPECT_EQ(second->m_pNode->position, Vector(300, 200, 0));
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(EntityGraphEditorTest, LoadingAgainKeepsOneCopyOfEachLinkAndPlacesTheNodesAgain)
{
    QTE_Entity* source = Relay("a", "b", Vector(20, 20, 0));
    QTE_Entity* target = Relay("b", "", Vector(300, 20, 0));
    QTE_Entity* other = Relay("c", "", Vector(300, 300, 0));
    ShowLoaded({source});
    // A manual link into a node that the next load no longer shows.
    source->m_pNode->outputs[0]->links.push_back(target->m_pNode->inputs[0]);
    // The node is moved by hand to show that the next load places it back at the entity's origin.
    source->m_pNode->position = Vector(80, 80, 0);

    ShowLoaded({source});
    EXPECT_EQ(source->m_pNode->outputs[1]->links.count, 1u);
    EXPECT_EQ(source->m_pNode->outputs[0]->links.count, 0u) << "manual links last until the next load";
    EXPECT_EQ(source->m_pNode->position, Vector(20, 20, 0));

    // Loading a set that no longer holds the source detaches its node from the GUI and clears its
    // links.
    ShowLoaded({other});
    EXPECT_EQ(Nodes(), std::vector<QTE_EntityNode*>{other->m_pNode});
    EXPECT_EQ(source->m_pNode->outputs[1]->links.count, 0u) << "nothing links to where nodes were";
    EXPECT_EQ(source->m_pNode->gui, nullptr);
}

TEST_F(EntityGraphEditorTest, ThePathButtonShowsTheWindowModelesslyAndNoDocumentClosesIt)
{
    QTE_Entity* entity = Relay("a", "", Vector(20, 20, 0));
    ShowLoaded({entity});
    editor->close();

    QTest::mouseClick(window->findChild<QToolButton*>("btPathTool"), Qt::LeftButton);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->isModal());
    EXPECT_EQ(Nodes(), std::vector<QTE_EntityNode*>{entity->m_pNode});

    // Closing the map destroys the entity while the window shows; the next frame closes the window.
    map->m_iModified = DOC_UNMODIFIED;
    documentWindow->parentWidget()->close();
    // Deferred deletes are flushed so that the document and its entities are destroyed before the
    // next frame.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Nodes().empty());
    // The frame finds no document and closes the window.
    Frame();
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(EntityGraphEditorTest, DraggingFromAnOutputToAnInputMakesALinkEachTime)
{
    QTE_Entity* source = Relay("a", "", Vector(20, 20, 0));
    QTE_Entity* target = Relay("b", "", Vector(300, 150, 0));
    ShowLoaded({source, target});
    QTE_EGSocket* output = source->m_pNode->outputs[0];
    QTE_EGSocket* input = target->m_pNode->inputs[1];

    // Dropping twice on the same input adds a second, duplicate link rather than being refused.
    for (int drop = 1; drop <= 2; ++drop)
    {
        Press(Qt::LeftButton, SocketCentre(*output));
        EXPECT_EQ(Gui().draggedSocket, output);
        Release(Qt::LeftButton, SocketCentre(*input));
        EXPECT_EQ(Gui().draggedSocket, nullptr);
        ASSERT_EQ(output->links.count, uint32_t(drop));
        EXPECT_EQ(output->links[uint32_t(drop - 1)], input);
    }

    // The curve's middle is half red, half green.
    Frame();
    Vector points[5];
    // The midpoint of the drawn curve is found from the same control points as the two link
    // points. Output sockets are green and input sockets red, so the colour there is blended.
    QTE_EGLinkControlPoints(output->node->LinkPoint(*output), input->node->LinkPoint(*input), points);
    const Vector half = BezierPoint(points, 5, 0.5f);
    const QColor middle = Shot().pixelColor(int(half.x), int(half.y));
    EXPECT_NEAR(middle.red(), 128, 30);
    EXPECT_NEAR(middle.green(), 128, 30);
    EXPECT_LT(middle.blue(), 40);
}

TEST_F(EntityGraphEditorTest, TheTitleBarDragsTheNodeAndButtonsOtherThanLeftOnlyEndDrags)
{
    QTE_Entity* entity = Relay("a", "", Vector(40, 40, 0));
    ShowLoaded({entity});
    QTE_EntityNode& node = *entity->m_pNode;

    // A left press on an output socket starts a link drag.
    Press(Qt::LeftButton, SocketCentre(*node.outputs[0]));
    ASSERT_EQ(Gui().draggedSocket, node.outputs[0]);
    Press(Qt::RightButton, Vector(150, 90, 0));
    EXPECT_EQ(Gui().draggedSocket, node.outputs[0]) << "a right press does nothing";
    // A release at x=-20 lies outside the panel, so no socket is picked and the drag goes on.
    Release(Qt::LeftButton, Vector(-20, 90, 0));
    EXPECT_EQ(Gui().draggedSocket, node.outputs[0]) << "a release outside the panel picks nothing";
    Release(Qt::RightButton, Vector(5, 5, 0));
    EXPECT_EQ(Gui().draggedSocket, nullptr) << "a right release ends the link drag";
    EXPECT_EQ(node.outputs[0]->links.count, 0u);

    // (50,50) is the node's corner (40,40) plus the title-bar offset, so this press starts a node
    // drag.
    Press(Qt::LeftButton, Vector(50, 50, 0));
    ASSERT_TRUE(node.dragging);
    CursorAt(Vector(150, 90, 0));
    Frame();
    // The node keeps the grab offset. The cursor at (150,90) puts the corner at (140,80).
    EXPECT_EQ(node.position, Vector(140, 80, 0));
    // Rows run from 0 to height-1, so y=height is off the panel. The drag continues, and the node
    // follows to (90, height-10).
    Release(Qt::LeftButton, Vector(100, float(editor->pnGL->height()), 0));
    EXPECT_TRUE(node.dragging) << "the row below the panel is outside it";
    EXPECT_EQ(node.position, Vector(90, float(editor->pnGL->height()) - 10, 0)) << "and follows the cursor";
    Release(Qt::RightButton, Vector(150, 90, 0));
    EXPECT_FALSE(node.dragging) << "a right release ends the node drag";
}

TEST_F(EntityGraphEditorTest, ThePickReadsTheTopRowAtTheTopOfThePanel)
{
    QTE_Entity* entity = Relay("a", "", Vector(40, 0, 0));
    ShowLoaded({entity});
    // The node's corner is at y=0, so a press on row 0 lands in its title bar.
    Press(Qt::LeftButton, Vector(50, 0, 0));
    EXPECT_TRUE(entity->m_pNode->dragging);
    Release(Qt::LeftButton, Vector(50, 0, 0));

    Press(Qt::LeftButton, Vector(50, float(editor->pnGL->height() - 1), 0));
    EXPECT_FALSE(entity->m_pNode->dragging) << "the bottom row is background";
}

TEST_F(EntityGraphEditorTest, MiddleButtonPansByTwiceTheCursorsTravelAndWheelZoomsAboutTheCursor)
{
    ShowLoaded({});
    Gui().zoom = 0.5f;
    // The centre uses integer division of the panel's size.
    const Vector centre(float(editor->pnGL->width() / 2), float(editor->pnGL->height() / 2), 0);
    Press(Qt::MiddleButton, Vector(5, 5, 0));
    ASSERT_TRUE(Gui().panning);
    const QPoint centreOnScreen = editor->pnGL->mapToGlobal(QPoint(int(centre.x), int(centre.y)));
    // A middle press starts panning and warps the cursor to the panel's centre.
    EXPECT_EQ(QPoint(cursor.x, cursor.y), centreOnScreen) << "the cursor goes to the centre";

    CursorAt(centre + Vector(10, 0, 0));
    Frame();
    // At zoom 0.5, moving the cursor 10 pixels right gives a pan of 40.
    EXPECT_FLOAT_EQ(Gui().pan.x, 40.0f);
    EXPECT_FLOAT_EQ(Gui().pan.y, 0.0f);
    EXPECT_EQ(QPoint(cursor.x, cursor.y), centreOnScreen) << "and back each frame";
    Release(Qt::MiddleButton, centre);
    EXPECT_FALSE(Gui().panning);

    CursorAt(Vector(100, 60, 0));
    const Vector under = Gui().CursorCanvasPoint();
    // One notch of 120 upward is sent at panel point (100,60).
    QWheelEvent wheel(QPointF(100, 60), QPointF(editor->pnGL->mapToGlobal(QPoint(100, 60))), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor->pnGL, &wheel);
    // That notch takes the zoom from 0.5 to 2/3.
    EXPECT_NEAR(Gui().zoom, 2.0f / 3.0f, 1e-5);
    // The canvas point under the cursor must stay where it was, so zooming pivots on the cursor.
    EXPECT_NEAR(Gui().CursorCanvasPoint().x, under.x, 0.01);
    EXPECT_NEAR(Gui().CursorCanvasPoint().y, under.y, 0.01);
}

TEST_F(EntityGraphEditorTest, NodesGrowForTheirTextAndShowTheirSocketsInRedAndGreen)
{
    QTE_Entity* relay = Relay("a", "", Vector(40, 40, 0));
    // Named but never bound to a class, which would give it keys.
    QTE_Entity keyless;
    strcpy(keyless.m_szClassName, "a_class_with_a_rather_long_name");
    QTE_Entity* bare = &keyless;
    ASSERT_EQ(bare->m_Keys.count, 0u);
    ShowLoaded({relay, bare});
    bare->m_pNode->position = Vector(40, 250, 0);
    Frame();

    const float titleWidth = [&]
    {
        // The font is scaled to 0.45 to measure the title as the node draws it, then restored to
        // 1.0 so later drawing is unaffected.
        g_BrGuiFontLargeBold->m_fScale = 0.45f;
        const float width = float(g_BrGuiFontLargeBold->TextWidth(bare->m_szClassName));
        g_BrGuiFontLargeBold->m_fScale = 1.0f;
        return width;
    }();
    ASSERT_GT(titleWidth, 0.0f);
    EXPECT_NEAR(bare->m_pNode->size.x, titleWidth * 1.1f, 1e-3) << "the title widens the node";
    EXPECT_EQ(bare->m_pNode->size.y, 0.0f) << "a node without keys has no height";
    // For the relay's two keys this is 70 + 40 = 110.
    EXPECT_FLOAT_EQ(relay->m_pNode->size.y, 70.0f + 20.0f * float(relay->m_Keys.count))
        << "the last row's top and 60 below it";

    const QImage shot = Shot();
    const auto colourAt = [&](const Vector& point) { return shot.pixelColor(int(point.x), int(point.y)); };
    for (uint32_t key = 0; key < 2; ++key)
    {
        const QColor input = colourAt(SocketCentre(*relay->m_pNode->inputs[key]));
        const QColor output = colourAt(SocketCentre(*relay->m_pNode->outputs[key]));
        EXPECT_GT(input.red(), 200) << key;
        EXPECT_LT(input.green(), 40) << key;
        EXPECT_GT(output.green(), 200) << key;
        EXPECT_LT(output.red(), 40) << key;
    }
    // The panel's corner shows the background, whose red channel is about 77.
    EXPECT_NEAR(colourAt(Vector(5, 5, 0)).red(), 77, 1) << "the grey background";
}

TEST_F(EntityGraphEditorTest, AnAddedKeyRebuildsTheNodeAtTheNextFrameAndDropsItsLinks)
{
    QTE_Entity* source = Relay("a", "b", Vector(20, 20, 0));
    QTE_Entity* target = Relay("b", "c", Vector(300, 20, 0));
    QTE_Entity* third = Relay("c", "", Vector(300, 300, 0));
    ShowLoaded({source, target});
    ASSERT_EQ(source->m_pNode->outputs[1]->links.count, 1u);
    ASSERT_EQ(target->m_pNode->outputs[1]->links.count, 1u);
    (void)third;

    const uint32_t sockets = target->m_pNode->inputs.count;
    // Adding a key does not change the node straight away. The rebuild waits for the next frame.
    target->AppendKey("added", "", nullptr);
    EXPECT_EQ(target->m_pNode->inputs.count, sockets);
    Frame();
    // The rebuild adds one input for the new key and drops every link into and out of the node.
    EXPECT_EQ(target->m_pNode->inputs.count, sockets + 1);
    EXPECT_EQ(source->m_pNode->outputs[1]->links.count, 0u) << "links into the node go";
    EXPECT_EQ(target->m_pNode->outputs[1]->links.count, 0u) << "links from it go";
    // A further frame then runs on the rebuilt node.
    Frame();
}

TEST_F(EntityGraphEditorTest, DeletingLinkedEntitiesWhileTheWindowShowsLeavesNothingBehind)
{
    QTE_Entity* source = Relay("a", "b", Vector(20, 20, 0));
    QTE_Entity* target = Relay("b", "", Vector(300, 20, 0));
    QTE_Entity* third = Relay("c", "", Vector(300, 300, 0));
    ShowLoaded({source});
    // The source and the target it names make two nodes.
    ASSERT_EQ(Nodes().size(), 2u);

    // Removing an entity drops its node and the links into it at once, before any frame.
    map->RemoveObject(target);
    EXPECT_EQ(Nodes(), std::vector<QTE_EntityNode*>{source->m_pNode});
    EXPECT_EQ(source->m_pNode->outputs[1]->links.count, 0u);
    Frame();

    // The source goes while a link is being dragged from it.
    ShowLoaded({source, third});
    Press(Qt::LeftButton, SocketCentre(*source->m_pNode->outputs[0]));
    ASSERT_EQ(Gui().draggedSocket, source->m_pNode->outputs[0]);
    map->RemoveObject(source);
    // Removing the source mid-drag clears the dragged socket, so the later release makes no link.
    EXPECT_EQ(Gui().draggedSocket, nullptr);
    Frame();
    Release(Qt::LeftButton, SocketCentre(*third->m_pNode->inputs[0]));
    EXPECT_EQ(Nodes(), std::vector<QTE_EntityNode*>{third->m_pNode});
}

TEST_F(EntityGraphEditorTest, TheCurveVariableIsRegisteredWithItsDefault)
{
    // The editor's construction has already registered the variable, so the "99" default is
    // ignored and the existing value of 10 is returned.
    cvar_s* factor = ConRegisterVar("r_bezier_tess_factor", "", "99");
    EXPECT_STREQ(factor->description, "Число сегментов в кривых безе");
    EXPECT_EQ(factor->ivalue, 10);
}
