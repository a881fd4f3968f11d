#include "ui/QteModelBrowser.h"

TQteModelBrowser* qteModelBrowser = nullptr;

TQteModelBrowser::TQteModelBrowser(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteModelBrowser");
    qteModelBrowser = this;
}

TQteModelBrowser::~TQteModelBrowser()
{
    if (qteModelBrowser == this)
        qteModelBrowser = nullptr;
}

QString TQteModelBrowser::Choose()
{
    return {};
}
