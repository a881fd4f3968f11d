#include "ui/QteReplaceTextureForm.h"

TQteReplaceTextureForm* qteReplaceTextureForm = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 452;
constexpr int CLIENT_HEIGHT = 296;
} // namespace

TQteReplaceTextureForm::TQteReplaceTextureForm(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteReplaceTextureForm");
    setWindowTitle("Замена текстур");
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    qteReplaceTextureForm = this;
}

TQteReplaceTextureForm::~TQteReplaceTextureForm()
{
    if (qteReplaceTextureForm == this)
        qteReplaceTextureForm = nullptr;
}
