/*
 * Shows one error box, queued on the application's event loop, saying the views cannot draw at the
 * screen's colour depth; g_told lets only the first call since the last QTE_ViewsCanDraw show it,
 * on any thread.
 */
#include "engine/ViewsCannotDraw.h"

#include "core/PromptService.h"

#include <QCoreApplication>
#include <QString>

#include <atomic>

namespace
{
std::atomic<bool> g_told{false};
} // namespace

void QTE_TellViewsCannotDraw(int depth)
{
    QCoreApplication* application = QCoreApplication::instance();
    // With no application g_told is left as it was, so a later call can still tell.
    if (!application || g_told.exchange(true))
        return;
    const QByteArray text =
        QString("Виды карты не могут рисовать: для окон экрана с глубиной цвета %1 бит нет подходящего "
                "формата OpenGL (нужно 8 бит на канал цвета). Запустите редактор на экране с глубиной "
                "цвета 24 бита.")
            .arg(depth)
            .toUtf8();
    QMetaObject::invokeMethod(
        application,
        [text]
        { QTE_GetPromptService().ShowMessage(text.constData(), "Ошибка:", QTE_PromptService::ICON_ERROR); },
        Qt::QueuedConnection);
}

void QTE_ViewsCanDraw()
{
    g_told = false;
}
