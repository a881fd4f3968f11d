/*
 * Copies the editor options into the configuration form's controls and back again.
 * OptionsToControls fills every widget from EditorOptions and its GridOptions. ControlsToOptions
 * writes the widget states back and returns false when a whole-number field does not parse; any
 * options written before that point keep their new values. Colours pass through swatches as three
 * RGB bytes, and track bars hold their values in tenths. The wireframe colour list is rebuilt from
 * the options when the controls are filled, and handed to QTE_SetWireframeColors when they are
 * read back.
 */
#include "ui/QteConfigForm.h"

#include "core/EditorOptions.h"
#include "core/PromptService.h"
#include "ui/FormNumbers.h"
#include "ui/QTEColorEdit.h"
#include "ui/WireframeColorList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>

#include <cmath>
#include <vector>

namespace
{

void ShowColor(TQTEColorEdit* swatch, const QTE_Color3& colour)
{
    // Channels 0, 1 and 2 are taken as red, green and blue; update() schedules a repaint so the
    // new colour shows at once.
    swatch->SetSelectedColor(QColor(colour[0], colour[1], colour[2]));
    swatch->update();
}

void ReadColor(const TQTEColorEdit* swatch, QTE_Color3& colour)
{
    const QColor shown = swatch->SelectedColor();
    // QColor channel values run 0–255, so the narrowing to uint8_t keeps them unchanged and the
    // swatch round-trips the stored bytes.
    colour = {static_cast<uint8_t>(shown.red()), static_cast<uint8_t>(shown.green()),
              static_cast<uint8_t>(shown.blue())};
}

// A track bar's position for a value shown in tenths: truncated, and within the bar's range.
int TenthsPosition(float value)
{
    // Truncation is toward zero: 90.57 gives 905.7, then 905; -0.35 gives -3.5, then -3.
    const double tenths = std::trunc(static_cast<double>(value) * 10.0);
    // NaN has no int value, so it maps to position 0 instead of reaching the cast.
    if (std::isnan(tenths))
        return 0;
    // The ±1e6 clamp only keeps the cast within int; QSlider::setValue then clamps the result to
    // the bar's own range.
    return static_cast<int>(std::clamp(tenths, -1.0e6, 1.0e6));
}

// The field as a whole number; a text that is not one shows the conversion error.
bool ReadWholeNumber(const QLineEdit* edit, int& option)
{
    int32_t value = 0;
    if (!QTE_ReadWholeNumber(edit->text(), &value))
        return false;
    // The option is assigned only on success, so a rejected text leaves its previous value in
    // place.
    option = value;
    return true;
}

// An editable plug-in box shows the text; the entry of that text, when listed, is the current one.
void ShowPluginText(QComboBox* box, const char* text)
{
    const QString shown = QString::fromUtf8(text);
    // findText gives -1 for an unlisted name, which clears the selection; setEditText must come
    // after, because setting the index of an editable box replaces its edit text.
    box->setCurrentIndex(box->findText(shown));
    box->setEditText(shown);
}

template <size_t N> void ReadText(const QString& text, char (&option)[N])
{
    // N is deduced from the destination array, so the copy is always given the field's own size.
    QTE_CopyFieldText(option, N, text);
}
} // namespace

// Fills the controls from the stored options. This must run before ControlsToOptions, which
// overwrites every option from these widgets.
void TQteConfigForm::OptionsToControls()
{
    const QTE_EditorOptions& options = EditorOptions;
    const QTE_GridOptions& grid = options.GridOptions;
    cb3DGrid->setChecked(grid.m_bShowIn3D);
    cb2DGrid->setChecked(grid.m_bShowIn2D);
    cbSmoothGrid->setChecked(grid.m_bSmoothGrid);
    // The stored smooth mode is used directly as the combo index, so mode values follow the list
    // order GL_DONT_CARE, GL_FASTEST, GL_NICEST.
    cbGridSmoothMode->setCurrentIndex(grid.m_iGridSmoothMode);
    cbHideSmallGrid->setChecked(grid.m_bHideSmallGrid);
    ShowColor(cpAxisColor, grid.m_cAxisColor);
    ShowColor(cpMainColor, grid.m_cMainColor);
    ShowColor(cp64thColor, grid.m_c64thColor);
    ShowColor(cp1024thColor, grid.m_c1024thColor);
    cbHighlihtCustom->setChecked(grid.m_bCustomHighlight);
    edCustomiHighlight->setText(QString::number(grid.m_iCustomHLStep));
    ShowColor(cpCustomHL, grid.m_cCustomColor);
    cbShowGridOnBrushes->setChecked(grid.m_bShowOnBrushes);

    // Showing sets the position, which also names the angle; the same position gives no change signal.
    tbFov->setValue(TenthsPosition(options.m_flFov));
    // Because TenthsPosition truncates, this call can also rewrite the stored angle: 90.57 gives
    // position 905, tbFovChange computes 90.5, which differs, so it stores 90.5 and redraws the
    // views.
    tbFovChange();
    edRenderDistance->setText(QTE_FloatText(options.m_flZMax));
    // The bar gets the truncated tenths and the edit gets the full value. Neither change handler
    // reacts here unless its control has focus, so the edit keeps, for example, 2.57 while the bar
    // sits at 25.
    tbMouseSensivity->setValue(TenthsPosition(options.m_flMouseSensivity));
    edMouseSensivity->setText(QTE_FloatText(options.m_flMouseSensivity));
    edMinCullTreeNodeSize->setText(QString::number(options.m_iMinCullTreeNodeSize));
    edCullTreeMeshDepth->setText(QString::number(options.m_iCullTreeMeshBufferLength));
    cbRenderMethod->setCurrentIndex(options.m_iRenderMethod);
    cbFilterTextures->setChecked(options.m_bTextureFiltering);

    ShowColor(cpViewportBackground3D, grid.m_cViewportBackground3D);
    ShowColor(cpViewportBackground2D, grid.m_cViewportBackground2D);
    ShowColor(cpPointEntToolColors, options.m_cPointEntToolLines);
    ShowColor(cpDebugConsoleBG, options.m_cDebugConsoleBG);
    ShowColor(cpDebugConsoleFG, options.m_cDebugConsoleFG);
    // Clearing first keeps a reopened form from listing the colours twice.
    cbBrushWMColors->clear();
    // Exactly m_nBrushColors entries are read from m_pWireframeColors and converted into the
    // list's Windows colour form.
    for (int i = 0; i < options.m_nBrushColors; ++i)
        QTE_AddWireframeColor(cbBrushWMColors, QTE_WindowsColorOf(options.m_pWireframeColors[i]));
    cbShowWMBrushVerts->setChecked(options.m_bShowWMVerts);
    cbShowWMBrushCenters->setChecked(options.m_bShowWMCenters);
    cbContrastBrushes->setChecked(options.m_bContrastBrushColors);

    cbSelectByHandles->setChecked(options.m_bSelectByHandle);
    cbAutoSelect->setChecked(options.m_bAutoSelect);
    cbTextureLocking->setChecked(options.m_bTextureLock);
    cbIgnoreGroups->setChecked(options.m_bIgnoreGroups);
    cbUseNegativeSelectionMask->setChecked(options.m_bUseNegativeAsSelectionMask);
    cbAutoCreateBrushes->setChecked(options.m_bAutoBrushes);
    cbShowStartupScreen->setChecked(options.m_bShowStartupScreen);
    cbRemindAboutEmptyMap->setChecked(options.m_bRemindAboutEmptyMap);
    cbCheckForUpdates->setChecked(options.m_bCheckForUpdates);
    edDefaultUpdateURL->setText(QString::fromUtf8(options.m_szUpdatesURL));
    cbUseProxyServer->setChecked(options.m_bUseProxy);
    edProxyAdress->setText(QString::fromUtf8(options.m_szProxyAdress));
    ShowPluginText(cbDefaultTexturePlugin, options.m_szDefaultTexturesPlugin);
    ShowPluginText(cbDefaultExportPlugin, options.m_szDefaultExportPlugin);
    ShowPluginText(cbDefaultRenderPlugin, options.m_szDefaultRenderPlugin);
    ShowPluginText(cbDefaultGameSim, options.m_szDefaultGameSim);
    edTerrainToolResolution->setText(QString::number(options.m_iDefTerrainBrushResoulution));
}

// Reads every control into the options. It returns false early if the highlight step is not a
// whole number, leaving the options after it untouched. Its final result is that of the terrain
// resolution field, which is read after everything else has been written.
bool TQteConfigForm::ControlsToOptions()
{
    QTE_EditorOptions& options = EditorOptions;
    QTE_GridOptions& grid = options.GridOptions;
    options.m_bShowStartupScreen = cbShowStartupScreen->isChecked();
    options.m_bSelectByHandle = cbSelectByHandles->isChecked();
    options.m_bAutoSelect = cbAutoSelect->isChecked();
    options.m_bTextureLock = cbTextureLocking->isChecked();
    grid.m_bShowIn3D = cb3DGrid->isChecked();
    grid.m_bShowIn2D = cb2DGrid->isChecked();
    grid.m_bCustomHighlight = cbHighlihtCustom->isChecked();
    // An early return here keeps the values already written above.
    if (!ReadWholeNumber(edCustomiHighlight, grid.m_iCustomHLStep))
        return false;
    options.m_flZMax = static_cast<float>(QTE_TruncatedNumber(edRenderDistance->text()));
    // The angle comes from the bar position, not the label: position 905 gives 90.5, and the range
    // 1–1800 gives 0.1–180.0 degrees.
    options.m_flFov = static_cast<float>(tbFov->value() * 0.1);
    options.m_iMinCullTreeNodeSize = QTE_TruncatedNumber(edMinCullTreeNodeSize->text());
    options.m_iCullTreeMeshBufferLength = QTE_TruncatedNumber(edCullTreeMeshDepth->text());
    options.m_iRenderMethod = cbRenderMethod->currentIndex();
    ReadColor(cpAxisColor, grid.m_cAxisColor);
    ReadColor(cpMainColor, grid.m_cMainColor);
    ReadColor(cp64thColor, grid.m_c64thColor);
    ReadColor(cp1024thColor, grid.m_c1024thColor);
    ReadColor(cpCustomHL, grid.m_cCustomColor);
    ReadColor(cpViewportBackground2D, grid.m_cViewportBackground2D);
    ReadColor(cpViewportBackground3D, grid.m_cViewportBackground3D);
    options.m_bIgnoreGroups = cbIgnoreGroups->isChecked();
    grid.m_bSmoothGrid = cbSmoothGrid->isChecked();
    grid.m_iGridSmoothMode = cbGridSmoothMode->currentIndex();
    options.m_bContrastBrushColors = cbContrastBrushes->isChecked();
    ReadColor(cpPointEntToolColors, options.m_cPointEntToolLines);
    grid.m_bHideSmallGrid = cbHideSmallGrid->isChecked();
    options.m_bRemindAboutEmptyMap = cbRemindAboutEmptyMap->isChecked();
    grid.m_bShowOnBrushes = cbShowGridOnBrushes->isChecked();
    // Sensitivity is taken from the bar rather than the edit text, so an edit of 2.57 sets the bar
    // to 25 and stores 2.5.
    options.m_flMouseSensivity = static_cast<float>(tbMouseSensivity->value() * 0.1);
    options.m_bTextureFiltering = cbFilterTextures->isChecked();
    options.m_bUseNegativeAsSelectionMask = cbUseNegativeSelectionMask->isChecked();
    ReadColor(cpDebugConsoleBG, options.m_cDebugConsoleBG);
    ReadColor(cpDebugConsoleFG, options.m_cDebugConsoleFG);
    options.m_bAutoBrushes = cbAutoCreateBrushes->isChecked();
    options.m_bCheckForUpdates = cbCheckForUpdates->isChecked();
    ReadText(edDefaultUpdateURL->text(), options.m_szUpdatesURL);
    options.m_bUseProxy = cbUseProxyServer->isChecked();
    ReadText(edProxyAdress->text(), options.m_szProxyAdress);
    ReadText(cbDefaultTexturePlugin->currentText(), options.m_szDefaultTexturesPlugin);
    ReadText(cbDefaultGameSim->currentText(), options.m_szDefaultGameSim);
    ReadText(cbDefaultExportPlugin->currentText(), options.m_szDefaultExportPlugin);
    ReadText(cbDefaultRenderPlugin->currentText(), options.m_szDefaultRenderPlugin);

    // Colours are collected in list order and converted back from the Windows form to RGB triples;
    // an empty list passes a count of 0.
    std::vector<QTE_Color3> colours;
    for (int i = 0; i < cbBrushWMColors->count(); ++i)
        colours.push_back(QTE_ColorOfWindows(QTE_WireframeColorOf(cbBrushWMColors->item(i))));
    QTE_SetWireframeColors(colours.data(), static_cast<int>(colours.size()));
    options.m_bShowWMVerts = cbShowWMBrushVerts->isChecked();
    options.m_bShowWMCenters = cbShowWMBrushCenters->isChecked();
    // This is the last read, so its outcome is the method's result.
    return ReadWholeNumber(edTerrainToolResolution, options.m_iDefTerrainBrushResoulution);
}
