/*
 * Maps each of the nine button messages to a button index. Any other message is logged and reads
 * as the left button.
 */
#include "core/MouseMessages.h"

#include "core/ConsoleOutput.h"

int QTE_MouseKeyFromMessage(unsigned int message)
{
    switch (message)
    {
    case QTE_WM_LBUTTONDOWN:
    case QTE_WM_LBUTTONUP:
    case QTE_WM_LBUTTONDBLCLK:
        return 0;
    case QTE_WM_RBUTTONDOWN:
    case QTE_WM_RBUTTONUP:
    case QTE_WM_RBUTTONDBLCLK:
        return 2;
    case QTE_WM_MBUTTONDOWN:
    case QTE_WM_MBUTTONUP:
    case QTE_WM_MBUTTONDBLCLK:
        return 1;
    default:
        // Mouse-move and wheel messages also reach this branch.
        QTE_Printf("QTE_MouseKeyFromMessage(): неизвестное сообщение %d!", static_cast<int>(message));
        return 0;
    }
}
