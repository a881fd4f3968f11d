#pragma once

class QTE_BoxGizmo;
class QTE_SelectableObject;

// The main window's object box as the object providers fill it.
class QTE_ObjectListView
{
public:
    // Appends an entry with its item data.
    virtual void AddItem(const char* text, int data) = 0;
    // Selects the entry at that position; -1 selects none.
    virtual void SelectItem(int index) = 0;

protected:
    ~QTE_ObjectListView() = default;
};

// An object factory listed by the document: a category of objects the main window offers.
class QTE_ObjectProvider
{
public:
    virtual ~QTE_ObjectProvider() = default;

    // Fills the object box (emptied by the caller) with the provider's objects.
    virtual void FillObjectList(QTE_ObjectListView& list);
    // The entry with that item data was chosen.
    virtual void OnObjectChosen(int index);
    // A new object fitted to the box gizmo; null when the provider makes none.
    virtual QTE_SelectableObject* CreateObject(int index, QTE_BoxGizmo* gizmo);
    // The caption of the category.
    virtual const char* Name() const;
    // PROVIDER_* kind.
    virtual int Kind() const;
};

// Kinds of providers.
enum
{
    PROVIDER_BRUSH_PRIMITIVES = 0,
    PROVIDER_POINT_ENTITIES = 2
};
