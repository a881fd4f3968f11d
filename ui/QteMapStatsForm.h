#pragma once

#include "ui/FormPlacement.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QTE_Document;

// Counts of a map's geometry, entities and textures, the texture categories it uses, where it came from
// and the time spent on it.
class TQteMapStatsForm : public QTE_CentredDialog
{
public:
    explicit TQteMapStatsForm(QWidget* mainForm = nullptr);
    ~TQteMapStatsForm() override;

    // Computes the document's figures, shows them and runs the window modally.
    void Fill(QTE_Document* document);

    QGroupBox* gbLevel;
    QGroupBox* gbGeometry;
    QGroupBox* gbObjects;
    QGroupBox* gbFile;
    QLabel* nBrushes;
    QLabel* nBrushFaces;
    QLabel* nBrushVerts;
    QLabel* nTerrains;
    QLabel* nTerrainFaces;
    QLabel* nTerrainVerts;
    QLabel* nBrushEnts;
    QLabel* nPointEnts;
    QLabel* nUniqueTextures;
    QLabel* nPixels;
    QLabel* nDocSource;
    QLabel* nTimeSpend;
    QListWidget* lbUsedCats;
};

extern TQteMapStatsForm* qteMapStatsForm;
