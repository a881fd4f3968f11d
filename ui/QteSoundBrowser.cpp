#include "ui/QteSoundBrowser.h"

TQteSoundBrowser* qteSoundBrowser = nullptr;

TQteSoundBrowser::TQteSoundBrowser(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteSoundBrowser");
    qteSoundBrowser = this;
}

TQteSoundBrowser::~TQteSoundBrowser()
{
    if (qteSoundBrowser == this)
        qteSoundBrowser = nullptr;
}

bool TQteSoundBrowser::Choose()
{
    return false;
}
