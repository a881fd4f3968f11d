/*
 * Builds the ray-tracing window from a menu bar and a client panel whose vertical layout stacks
 * the picture, stretched to fill its space, above the progress bar; none of the menu actions is
 * connected to anything, and the global pointer names the last window built until that window is
 * destroyed.
 */
#include "ui/QteRayTracerWindow.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QVBoxLayout>

TQteRayTracerWindow* qteRayTracerWindow = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 418;
constexpr int CLIENT_HEIGHT = 302;
} // namespace

TQteRayTracerWindow::TQteRayTracerWindow(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteRayTracerWindow");
    setWindowTitle("Рейтрейсинг");
    setSizeGripEnabled(true);

    mmMenu = new QMenuBar(this);
    mmMenu->setObjectName("mmMenu");
    QMenu* file = mmMenu->addMenu("Файл");
    file->addAction("Сохранить как...");
    file->addAction("Выход");
    mmMenu->addAction("Начать рендеринг");

    pnClient = new QWidget(this);
    pnClient->setObjectName("pnClient");
    imgRender = new QLabel(pnClient);
    imgRender->setObjectName("imgRender");
    imgRender->setScaledContents(true);
    pbRender = new QProgressBar(pnClient);
    pbRender->setObjectName("pbRender");
    pbRender->setTextVisible(false);
    auto* client = new QVBoxLayout(pnClient);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    client->addWidget(imgRender, 1);
    client->addWidget(pbRender);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(mmMenu);
    layout->addWidget(pnClient, 1);
    // The height adds the menu bar's own height because the layout puts the menu bar above the
    // client area, so the client panel itself gets about 418 by 302.
    resize(CLIENT_WIDTH, CLIENT_HEIGHT + mmMenu->sizeHint().height());

    qteRayTracerWindow = this;
}

TQteRayTracerWindow::~TQteRayTracerWindow()
{
    if (qteRayTracerWindow == this)
        qteRayTracerWindow = nullptr;
}
