#include "ui/MainWindowHostShell.h"

#include "ui/MainMenuNode.h"
#include "ui/QteMainWindow.h"
#include "ui/QteSplashWindow.h"

bool QTE_MainWindowHostShell::IsMainWindowOpen() const
{
    return qteMainWindow && !qteMainWindow->m_bClosing;
}

QTE_MenuNode* QTE_MainWindowHostShell::ExportMenu() const
{
    return qteMainWindow ? qteMainWindow->ExportMenuNode() : nullptr;
}

QTE_MenuNode* QTE_MainWindowHostShell::ImportMenu() const
{
    return qteMainWindow ? qteMainWindow->ImportMenuNode() : nullptr;
}

void QTE_MainWindowHostShell::SplashStatus(const char* text) const
{
    QTE_SplashStatus("%s", text);
}
