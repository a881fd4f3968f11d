#include "ui/QteTexturesBrowser.h"

#include "engine/GLContext.h"
#include "ui/GLResources.h"
#include "views/GLPanel.h"

#include <utility>

TQteTexturesBrowser* qteTexturesBrowser = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 844;
constexpr int CLIENT_HEIGHT = 521;
} // namespace

TQteTexturesBrowser::TQteTexturesBrowser(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteTexturesBrowser");
    setWindowTitle("Текстуры");
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    resize(CLIENT_WIDTH, CLIENT_HEIGHT);

    pnTextures = new TGLPanel(this);
    pnTextures->setObjectName("pnTextures");
    pnTextures->setGeometry(177, 8, 586, 505);

    qteTexturesBrowser = this;
    // The form is still hidden: a native panel gets its window now, so that its view exists before the
    // plug-ins start up in it.
    if (pnTextures->testAttribute(Qt::WA_NativeWindow))
        pnTextures->winId();
    if (!pnTextures->makeCurrent())
        return;
    QTE_InitGLResources();
    m_bGLResources = true;
    ReleaseView();
}

TQteTexturesBrowser::~TQteTexturesBrowser()
{
    if (m_bGLResources)
    {
        pnTextures->makeCurrent();
        QTE_FreeGLResources();
    }
    if (qteTexturesBrowser == this)
        qteTexturesBrowser = nullptr;
}

qe_gl_context_descriptor_s* TQteTexturesBrowser::glContext() const
{
    return pnTextures->descriptor();
}

void TQteTexturesBrowser::ReleaseView()
{
    qe_gl_release_current();
}

void TQteTexturesBrowser::ShowForPick(PickCallback callback)
{
    pickCallback = std::move(callback);
    show();
    raise();
}
