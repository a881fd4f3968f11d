#pragma once

#include "ui/FormPlacement.h"

#include <QPointF>
#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QDockWidget;
class QMenuBar;
class QObject;
class QTimer;
class QTreeWidget;
class QWidget;
class QTE_EGEditorGUI;
class QTE_SelectableObject;
class TGLPanel;

// The entity graph editor: entities of the active map as nodes on a GL canvas, with the links from
// their target_destination keys to the matching target_source keys of other entities. It only shows:
// nothing it does changes an entity or the document's history.
class TQteEntityGraphEditor : public QTE_CentredDialog
{
public:
    static constexpr int CLIENT_WIDTH = 802;
    static constexpr int CLIENT_HEIGHT = 499;
    static constexpr int DOCK_WIDTH = 172;

    explicit TQteEntityGraphEditor(QWidget* mainForm = nullptr);
    ~TQteEntityGraphEditor() override;

    // Load, then shows the window modally and returns when it is closed.
    void LoadEntities(const std::vector<QTE_SelectableObject*>& objects);
    // The node list anew: the entities among the objects, in list order, at their origins, then the
    // entities their target keys link to.
    void Load(const std::vector<QTE_SelectableObject*>& objects);
    // One level of target links from the shown nodes (see QTE_LinkEntityTargets).
    void LinkTargets();

    // One frame of the canvas.
    void tmrHeartbeatTimer();
    // Mouse input from anywhere in the application while the window shows; never consumed.
    void AEMessage(QObject* watched, QEvent* event);
    void FormResize();
    // Frees the canvas; the nodes stay with their entities.
    void FormDestroy();

    QMenuBar* MainMenu;
    QAction* miApplyChanges;
    QAction* miCancel;
    QWidget* tbLeft;
    QDockWidget* tbClasses;
    QTreeWidget* tvClasses;
    TGLPanel* pnGL;
    QTimer* tmrHeartbeat;
    std::unique_ptr<QTE_EGEditorGUI> gui;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The paint callback of the panel's frame.
    void PaintFrame();

    QObject* AE;
    // The last mouse event seen, so that its copies passed on to parent widgets count once.
    int m_iLastMouseType = 0;
    uint64_t m_uLastMouseTime = 0;
    QPointF m_LastMousePoint;
};

extern TQteEntityGraphEditor* qteEntityGraphEditor;
