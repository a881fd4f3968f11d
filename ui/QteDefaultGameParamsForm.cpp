#include "ui/QteDefaultGameParamsForm.h"

#include "core/common/BoundedCopy.h"
#include "document/ClassDescriptors.h"
#include "document/FGDLoader.h"
#include "document/GameClassesLoader.h"
#include "document/GameConfig.h"
#include "ui/DisplayText.h"
#include "ui/FormControls.h"
#include "ui/GameConfigWizardSteps.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <strings.h>

TQteDefaultGameParamsForm* qteDefaultGameParamsForm = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 428;
constexpr int CLIENT_HEIGHT = 110;
constexpr float SMALLEST_SCALE = 0.00001f;
constexpr const char* CHOOSE = "<Выберите>";

QComboBox* ClassBox(QWidget* form, const char* name, const char* caption, int y)
{
    QTE_FormControl<QLabel>(form, "", {8, y + 3, 200, 16}, caption);
    auto* box = QTE_FormControl<QComboBox>(form, name, {212, y, CLIENT_WIDTH - 220, 21});
    box->setPlaceholderText(QString::fromUtf8(CHOOSE));
    return box;
}

// The text of the box's chosen class into the field; without a choice the stored class stays.
void StoreChosenClass(const QComboBox* box, char* field, size_t size)
{
    if (box->currentIndex() >= 0)
        QTE_BoundedCopy(field, size, box->currentText().toUtf8().constData());
}
} // namespace

TQteDefaultGameParamsForm::TQteDefaultGameParamsForm(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteDefaultGameParamsForm");
    setWindowTitle(QString::fromUtf8("Умолчания"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    QTE_FormControl<QLabel>(this, "", {8, 11, 200, 16}, "Масштаб текстур по умолчанию");
    edDefaultTextScale = QTE_FormControl<QLineEdit>(this, "edDefaultTextScale", {212, 8, 80, 21});
    QTE_FormControl<QLabel>(this, "", {8, 36, 200, 16}, "Масштаб лайтмап по умолчанию");
    edDefaultLMScale = QTE_FormControl<QLineEdit>(this, "edDefaultLMScale", {212, 33, 80, 21});
    cbDefaultPointEntity = ClassBox(this, "cbDefaultPointEntity", "Точечная сущность по умолчанию", 58);
    cbDefaultBrushEntity = ClassBox(this, "cbDefaultBrushEntity", "Брашевая сущность по умолчанию:", 83);
    qteDefaultGameParamsForm = this;
}

TQteDefaultGameParamsForm::~TQteDefaultGameParamsForm()
{
    if (qteDefaultGameParamsForm == this)
        qteDefaultGameParamsForm = nullptr;
}

void TQteDefaultGameParamsForm::EditDefaults(qte_game_cfg_s* config)
{
    edDefaultTextScale->setText(QString::number(config->m_fDefaultTextureScale));
    edDefaultLMScale->setText(QString::number(config->m_iDefaultLightmapScale));
    for (QComboBox* box : {cbDefaultPointEntity, cbDefaultBrushEntity})
    {
        box->clear();
        box->setPlaceholderText(QString::fromUtf8(CHOOSE));
    }

    // The classes the editor already read for the configuration, or the configuration's FGD files read
    // for this showing only.
    QTE_GameClassesLoader* classes = QTE_FindGameClassesLoader(config->m_szOriginalFileName);
    QTE_GameClassesLoader* ownClasses = nullptr;
    if (!classes)
        classes = ownClasses = new QTE_FGDLoader(config);
    for (const QTE_ObjectClassDescriptor* descriptor : classes->m_Classes)
    {
        if (strcasecmp(descriptor->m_szName, "worldspawn") == 0)
            continue;
        QComboBox* box = nullptr;
        const char* chosen = nullptr;
        if (descriptor->m_iKind == CK_POINT)
        {
            box = cbDefaultPointEntity;
            chosen = config->m_szDefaultPointEntity;
        }
        else if (descriptor->m_iKind == CK_SOLID)
        {
            box = cbDefaultBrushEntity;
            chosen = config->m_szDefaultBrushEntity;
        }
        if (!box)
            continue;
        box->addItem(QTE_DisplayText(descriptor->m_szName));
        if (strcasecmp(descriptor->m_szName, chosen) == 0)
            box->setCurrentIndex(box->count() - 1);
    }
    if (ownClasses)
        QTE_ReleaseGameClassesLoader(ownClasses);

    exec();

    config->m_fDefaultTextureScale =
        static_cast<float>(QTE_WholeNumber(edDefaultTextScale->text().toStdString()));
    config->m_iDefaultLightmapScale = QTE_WholeNumber(edDefaultLMScale->text().toStdString());
    if (config->m_fDefaultTextureScale < SMALLEST_SCALE)
        config->m_fDefaultTextureScale = 1.0f;
    if (config->m_iDefaultLightmapScale < SMALLEST_SCALE)
        config->m_iDefaultLightmapScale = 1;
    StoreChosenClass(cbDefaultBrushEntity, config->m_szDefaultBrushEntity,
                     sizeof(config->m_szDefaultBrushEntity));
    StoreChosenClass(cbDefaultPointEntity, config->m_szDefaultPointEntity,
                     sizeof(config->m_szDefaultPointEntity));
}
