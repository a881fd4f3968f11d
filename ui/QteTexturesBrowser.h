#pragma once

#include "ui/FormPlacement.h"

#include <functional>

class TGLPanel;
struct qe_gl_context_descriptor_s;
struct qte_texture_s;

// The textures browser. Its creation makes the GL view of its texture panel and, with the view current,
// the program's shared GL resources; the plug-ins start up in that view later, on the initialization
// thread, so the GUI thread leaves it released. Its destruction frees the resources in the view.
class TQteTexturesBrowser : public QTE_CentredDialog
{
public:
    explicit TQteTexturesBrowser(QWidget* mainForm = nullptr);
    ~TQteTexturesBrowser() override;

    TGLPanel* pnTextures;

    // The texture panel's view; null when no GL context could be made.
    qe_gl_context_descriptor_s* glContext() const;
    // Leaves no context current on the calling thread, so that another thread may take the view.
    static void ReleaseView();

    // Called once with the catalogue texture the user picks.
    using PickCallback = std::function<void(qte_texture_s* texture)>;
    // Keeps the callback for the next pick and shows the window without waiting for it.
    void ShowForPick(PickCallback callback);

    PickCallback pickCallback;

private:
    bool m_bGLResources = false;
};

extern TQteTexturesBrowser* qteTexturesBrowser;
