/*
 * Runs the updates window's check-button handler, and does nothing while that window does not
 * exist.
 */
#include "ui/UpdateCheck.h"

#include "ui/QteUpdatesWindow.h"

void QTE_StartUpdateCheck()
{
    if (qteUpdatesWindow)
        qteUpdatesWindow->btCheckUpdatesClick();
}
