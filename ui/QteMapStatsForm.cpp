/*
 * Builds a fixed-size modal window of statistics about a map and fills it from a document. The
 * constructor nests group boxes of caption and value label pairs, with every value starting at
 * "0", and then registers the window in qteMapStatsForm. Fill takes one statistics snapshot and
 * writes each count, the texture memory and the edit time as text, along with the category list.
 * It then blocks in exec until the user closes the window.
 */
#include "ui/QteMapStatsForm.h"

#include "ui/FormControls.h"
#include "ui/MapStatistics.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

// Set by the constructor and cleared only by the destructor of the same instance; null while no
// such window exists.
TQteMapStatsForm* qteMapStatsForm = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 540;
constexpr int CLIENT_HEIGHT = 386;
constexpr int ROW_HEIGHT = 22;
constexpr int CAPTION_WIDTH = 150;
constexpr int VALUE_WIDTH = 90;

// A caption and its value label ("0" until filled) on row `row` of the group.
QLabel* ValueRow(QWidget* group, int row, const char* captionName, const char* caption, const char* valueName,
                 int left = 10, int captionWidth = CAPTION_WIDTH, int valueWidth = VALUE_WIDTH)
{
    // Rows start 22 pixels down to clear the group box title, then step by ROW_HEIGHT: row 3 sits
    // at 22 + 3 * 22 = 88.
    const int top = 22 + row * ROW_HEIGHT;
    QTE_FormControl<QLabel>(group, captionName, QRect(left, top, captionWidth, 18), caption);
    // The value starts 4 pixels past the caption column. With the defaults it begins at 10 + 150 +
    // 4 = 164 from the group's left edge.
    return QTE_FormControl<QLabel>(group, valueName, QRect(left + captionWidth + 4, top, valueWidth, 18),
                                   "0");
}
} // namespace

TQteMapStatsForm::TQteMapStatsForm(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteMapStatsForm");
    setWindowTitle(QString::fromUtf8("Статистика карты"));
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);

    gbLevel = QTE_FormControl<QGroupBox>(this, "gbLevel", QRect(8, 8, 524, 278));
    gbLevel->setTitle(QString::fromUtf8("Уровень:"));
    gbGeometry = QTE_FormControl<QGroupBox>(gbLevel, "gbGeometry", QRect(8, 20, 254, 160));
    gbGeometry->setTitle(QString::fromUtf8("Геометрия:"));
    nBrushes = ValueRow(gbGeometry, 0, "lbBrushes", "Брашевых объектов:", "nBrushes");
    nBrushFaces = ValueRow(gbGeometry, 1, "lbBrushFaces", "Брашевых фейсов:", "nBrushFaces");
    nBrushVerts = ValueRow(gbGeometry, 2, "lbBrushVerts", "Брашевых вершин:", "nBrushVerts");
    nTerrains = ValueRow(gbGeometry, 3, "lbTerrains", "Ландшафтов:", "nTerrains");
    nTerrainFaces = ValueRow(gbGeometry, 4, "lbTerrainFaces", "Фейсов ландшафтов:", "nTerrainFaces");
    nTerrainVerts = ValueRow(gbGeometry, 5, "lbTerrainVerts", "Вершин в ландшафтах:", "nTerrainVerts");

    gbObjects = QTE_FormControl<QGroupBox>(gbLevel, "gbObjects", QRect(270, 20, 246, 160));
    gbObjects->setTitle(QString::fromUtf8("Объекты:"));
    // The objects group is narrower than the geometry group, so its captions take 130 pixels
    // instead of CAPTION_WIDTH.
    nBrushEnts = ValueRow(gbObjects, 0, "lbBrushEnts", "Брашевые энтити:", "nBrushEnts", 10, 130);
    nPointEnts = ValueRow(gbObjects, 1, "lbPointEnts", "Точечные энтити:", "nPointEnts", 10, 130);
    nUniqueTextures =
        ValueRow(gbObjects, 2, "lbUniqueTextures", "Уникальных текстур:", "nUniqueTextures", 10, 130);
    nPixels = ValueRow(gbObjects, 3, "lbPixels", "Текстурная память:", "nPixels", 10, 130);

    QTE_FormControl<QLabel>(gbLevel, "lbUsedCatsCaption", QRect(10, 186, 300, 18),
                            "Использованы категории текстур:");
    lbUsedCats = QTE_FormControl<QListWidget>(gbLevel, "lbUsedCats", QRect(10, 206, 504, 64));

    gbFile = QTE_FormControl<QGroupBox>(this, "gbFile", QRect(8, 294, 524, 84));
    gbFile->setTitle(QString::fromUtf8("Файл:"));
    // File rows use a 170 pixel caption and a 334 pixel value so that a long source name fits: 10
    // + 170 + 4 + 334 = 518, inside the 524 pixel group.
    nDocSource = ValueRow(gbFile, 0, "lbDocSource", "Первоначальный источник:", "nDocSource", 10, 170, 334);
    nTimeSpend = ValueRow(gbFile, 1, "lbTimeSpend", "Затрачено на создание:", "nTimeSpend", 10, 170, 334);
    // A placeholder shown until Fill writes the real edit time.
    nTimeSpend->setText("99:99:99");

    qteMapStatsForm = this;
}

TQteMapStatsForm::~TQteMapStatsForm()
{
    // Only the instance that registered itself clears the global, so destroying an older window
    // leaves a newer one reachable.
    if (qteMapStatsForm == this)
        qteMapStatsForm = nullptr;
}

void TQteMapStatsForm::Fill(QTE_Document* document)
{
    // Everything is computed once before any label changes, so all figures describe the same state
    // of the document.
    const QTE_MapStatistics stats = QTE_ComputeMapStatistics(document);
    nBrushes->setText(QString::number(stats.brushes));
    nBrushFaces->setText(QString::number(stats.brushFaces));
    nBrushVerts->setText(QString::number(stats.brushVerts));
    nTerrains->setText(QString::number(stats.terrains));
    nTerrainFaces->setText(QString::number(stats.terrainFaces));
    nTerrainVerts->setText(QString::number(stats.terrainVerts));
    nBrushEnts->setText(QString::number(stats.brushEnts));
    nPointEnts->setText(QString::number(stats.pointEnts));
    nUniqueTextures->setText(QString::number(stats.uniqueTextures));
    nPixels->setText(QTE_TextureMemoryText(stats.texturePixels));
    // Cleared first, so categories from an earlier Fill do not remain in the list.
    lbUsedCats->clear();
    lbUsedCats->addItems(stats.categories);
    nTimeSpend->setText(QTE_EditTimeText(stats.editTimeMs));
    nDocSource->setText(stats.source);
    // Blocks until the window closes. The labels keep these values until the next Fill overwrites
    // them.
    exec();
}
