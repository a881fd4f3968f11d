/*
 * Builds the fixed-size defaults dialog for one game configuration and moves values both ways
 * through EditDefaults. It writes the configuration's scales and default classes into the fields,
 * fills the two class boxes from the configuration's entity classes, runs the dialog modally and
 * then writes the fields back. The class lists come from a loader the editor already holds for the
 * configuration file, or from one made and released inside the same call. qteDefaultGameParamsForm
 * points at the latest constructed form and is cleared only by that form's destructor.
 */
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

#include <algorithm>
#include <strings.h>
#include <vector>

TQteDefaultGameParamsForm* qteDefaultGameParamsForm = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 428;
constexpr int CLIENT_HEIGHT = 110;
// Lower bound for a usable scale after the whole-number step; for whole numbers it means zero or
// less.
constexpr float SMALLEST_SCALE = 0.00001f;
constexpr const char* CHOOSE = "<Выберите>";

// The text of the box's chosen class into the field; without a choice the stored class stays.
void StoreChosenClass(const QComboBox* box, char* field, size_t size)
{
    // Nothing is written while the box has no current item (index -1, the placeholder showing), so
    // a configuration keeps a class the list lacked. The copy is bounded by size, the field's full
    // byte count.
    if (box->currentIndex() >= 0)
        QTE_BoundedCopy(field, size, box->currentText().toUtf8().constData());
}
} // namespace

TQteDefaultGameParamsForm::TQteDefaultGameParamsForm(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteDefaultGameParamsForm");
    setWindowTitle(QString::fromUtf8("Умолчания"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The captions' column is as wide as the longest caption needs in the editor's font; the fields take the
    // rest of the row.
    const char* const captions[] = {"Масштаб текстур по умолчанию", "Масштаб лайтмап по умолчанию",
                                    "Точечная сущность по умолчанию", "Брашевая сущность по умолчанию:"};
    const int tops[] = {11, 36, 61, 86};
    std::vector<QLabel*> labels;
    int captionWidth = 0;
    // Labels start 0 wide, and each one's size hint is measured so the widest sets the shared
    // column. Example: widths 180 and 200 give captionWidth 200, fieldLeft 214 and class boxes 428
    // - 214 - 8 = 206 wide.
    for (int i = 0; i < 4; ++i)
    {
        labels.push_back(QTE_FormControl<QLabel>(this, "", {8, tops[i], 0, 16}, captions[i]));
        captionWidth = std::max(captionWidth, labels.back()->sizeHint().width());
    }
    for (QLabel* label : labels)
        label->resize(captionWidth, label->height());
    const int fieldLeft = 8 + captionWidth + 6;
    const int classBoxWidth = CLIENT_WIDTH - fieldLeft - 8;
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    edDefaultTextScale = QTE_FormControl<QLineEdit>(this, "edDefaultTextScale", {fieldLeft, 8, 80, 21});
    edDefaultLMScale = QTE_FormControl<QLineEdit>(this, "edDefaultLMScale", {fieldLeft, 33, 80, 21});
    cbDefaultPointEntity =
        QTE_FormControl<QComboBox>(this, "cbDefaultPointEntity", {fieldLeft, 58, classBoxWidth, 21});
    cbDefaultBrushEntity =
        QTE_FormControl<QComboBox>(this, "cbDefaultBrushEntity", {fieldLeft, 83, classBoxWidth, 21});
    for (QComboBox* box : {cbDefaultPointEntity, cbDefaultBrushEntity})
        box->setPlaceholderText(QString::fromUtf8(CHOOSE));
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
        // clear() empties the box, and the placeholder is set again after it so that an unchosen
        // box shows the prompt.
        box->clear();
        box->setPlaceholderText(QString::fromUtf8(CHOOSE));
    }

    // The classes the editor already read for the configuration, or the configuration's FGD files read
    // for this showing only.
    QTE_GameClassesLoader* classes = QTE_FindGameClassesLoader(config->m_szOriginalFileName);
    // Set only when this call made the loader, so only such a loader is released here; a found
    // loader stays with the editor.
    QTE_GameClassesLoader* ownClasses = nullptr;
    if (!classes)
        classes = ownClasses = new QTE_FGDLoader(config);
    for (const QTE_ObjectClassDescriptor* descriptor : classes->m_Classes)
    {
        // worldspawn, in any letter case, is never offered, and classes that are neither point nor
        // solid are skipped below.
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
        // Case-insensitive match against the stored class; when several names match, the last one
        // added stays current.
        if (strcasecmp(descriptor->m_szName, chosen) == 0)
            box->setCurrentIndex(box->count() - 1);
    }
    // Released before exec: the boxes hold their own copies of the names, so the loader is not
    // needed while the dialog shows.
    if (ownClasses)
        QTE_ReleaseGameClassesLoader(ownClasses);

    exec();

    // Runs after the modal loop ends, however the window was closed.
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
