#pragma once

#include "document/CommonBrushObjects.h"
#include "document/EntityEditorServices.h"
#include "document/ObjectProvider.h"
#include "tests/document/EntityFixture.h"
#include "tests/support/FakeMenuNode.h"
#include "tests/support/RecordedPrompts.h"
#include "tests/support/ValueScope.h"

#include <string>
#include <vector>

struct qte_texture_s;

// The missing-texture picture, which a new document's brushes take, as a plain 64-unit texture while
// the scope lives.
struct EmoTextureScope
{
    SizedTexture emo{"EMO", 64, 64};
    ValueScope<qte_texture_s*> scope;

    EmoTextureScope();
};

// A window with the right-button menu's create items and the point the menu was opened at.
struct MenuWindow : ViewportWindow
{
    FakeMenuNode createMenu{"miCreateItem", "Создать"};
    std::string createSelectedCaption;
    QTE_DocumentViewport* menuViewport = nullptr;
    float menuX = 0.0f;
    float menuY = 0.0f;

    QTE_MenuNode* CreateItemMenu() override { return &createMenu; }
    void SetCreateSelectedCaption(const char* caption) override { createSelectedCaption = caption; }
    bool ContextMenuPoint(QTE_DocumentViewport*& viewport, float& x, float& y) const override
    {
        viewport = menuViewport;
        x = menuX;
        y = menuY;
        return viewport != nullptr;
    }
};

// What the document asks of the entity properties window and the multiple-entities dialog.
struct RecordedEntityEditor : QTE_EntityEditorServices
{
    bool visible = false;
    std::vector<int> classLists;
    std::vector<QTE_Entity*> shown;
    std::vector<QTE_Entity*> mapProperties;
    int multipleEntityDialogs = 0;

    RecordedEntityEditor() { QTE_SetEntityEditorServices(this); }
    ~RecordedEntityEditor() override { QTE_SetEntityEditorServices(nullptr); }
    bool PropertiesWindowVisible() const override { return visible; }
    void FillClassList(int kind) override { classLists.push_back(kind); }
    void ShowForEntity(QTE_Entity* entity) override { shown.push_back(entity); }
    void ShowMapProperties(QTE_Entity* world) override { mapProperties.push_back(world); }
    void ShowMultipleEntitiesDialog() override { ++multipleEntityDialogs; }
};

// The entity test document, active, in a MenuWindow, with the main window's object panel and the
// prompts, the properties window and the primitives provider at hand.
class PrimitiveDocumentFixture : public EmoTextureScope, public EntityDocumentFixture
{
public:
    PrimitiveDocumentFixture();
    ~PrimitiveDocumentFixture();

    // Sets the gizmo's box and chooses the primitive in the main window's lists.
    void ChoosePrimitive(int row, const Vector& mins, const Vector& maxs);

    QTE_CommonBrushObjects primitives;
    QTE_ObjectPanel panel;
    MenuWindow menuWindow;
    RecordedPrompts prompts;
    RecordedEntityEditor editor;
};
