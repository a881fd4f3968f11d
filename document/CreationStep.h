#pragma once

#include <memory>

class QTE_Document;
class QTE_GizmoTracker;
class QTE_SelectAction;
class QTE_SelectableObject;

// The history's name for the making of the object: "Создание браша", "Создание сущности" or "Создание
// ландшафта".
const char* QTE_CreationName(QTE_SelectableObject* object);

// Drawing one object as one history step, named for what was drawn: undo takes the object out and
// gives back the box and the selection it replaced; redo puts it in again under its id.
class QTE_CreationStep
{
public:
    // Takes the box and the selection as they stand before the object is made.
    explicit QTE_CreationStep(QTE_Document* document);
    ~QTE_CreationStep();
    QTE_CreationStep(const QTE_CreationStep&) = delete;
    QTE_CreationStep& operator=(const QTE_CreationStep&) = delete;

    // Once the object stands in the map and the box and the selection are as the creation leaves them;
    // null records nothing.
    void Push(QTE_SelectableObject* object);

private:
    QTE_Document* m_pDocument;
    std::unique_ptr<QTE_GizmoTracker> m_pBox;
    std::unique_ptr<QTE_SelectAction> m_pSelection;
};
