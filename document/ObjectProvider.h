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

// The main window's controls around the object box: the object-type box with its providers, the
// object box's chosen entry and the face-count spin control. The shell fills it at start-up with
// QTE_SetObjectPanel; until then, and in tests, the base keeps the values as the window starts with
// them (no provider chosen, no object chosen, a disabled count of 6 allowing 0 to 256).
class QTE_ObjectPanel
{
public:
    virtual ~QTE_ObjectPanel() = default;

    // The provider of the object-type box's chosen entry; null when none is chosen.
    virtual QTE_ObjectProvider* ChosenProvider() const;
    // The item data of the object box's chosen entry; -1 when none is chosen.
    virtual int ChosenObject() const;
    virtual int FaceCount() const;
    virtual void SetFaceCount(int value);
    virtual int FaceCountMaximum() const;
    virtual void SetFaceCountMaximum(int maximum);
    virtual bool FaceCountEnabled() const;
    virtual void EnableFaceCount(bool enabled);

    QTE_ObjectProvider* m_pChosenProvider = nullptr;
    int m_iChosenObject = -1;
    int m_iFaceCount = 6;
    int m_iFaceCountMaximum = 256;
    bool m_bFaceCountEnabled = false;
};

// Null restores the base panel.
void QTE_SetObjectPanel(QTE_ObjectPanel* panel);
QTE_ObjectPanel* QTE_GetObjectPanel();

// Kinds of providers.
enum
{
    PROVIDER_BRUSH_PRIMITIVES = 0,
    PROVIDER_POINT_ENTITIES = 2
};
