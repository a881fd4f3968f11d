#pragma once

#include "ui/FormPlacement.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTimer;
class QTE_DocTexture;
class QTE_Document;
class TGLPanel;

// "Замена текстур": replaces one texture by another on every brush face of the active document, or
// selects the faces that carry it, with both textures side by side in a small preview. Not modal; a
// replacement is one history step.
class TQteReplaceTextureForm : public QTE_CentredDialog
{
public:
    explicit TQteReplaceTextureForm(QWidget* mainForm = nullptr);
    ~TQteReplaceTextureForm() override;

    TGLPanel* pnGL;
    QLineEdit* edSourceTexture;
    QPushButton* btChooseSource;
    QLineEdit* edDestTexture;
    QPushButton* btChooseDest;
    QCheckBox* cbMark;
    QPushButton* btOk;
    QPushButton* btCancel;
    QTimer* tmrBeat;

    // The active document's textures the lines named when they were last set; not owned.
    QTE_DocTexture* sourceTexture = nullptr;
    QTE_DocTexture* destTexture = nullptr;

    void FormShow();
    void tmrBeatTimer();
    void btChooseSourceClick();
    void btChooseDestClick();
    void btOkClick();
    void btCancelClick();
    void SetSource(const char* name);
    void SetDest(const char* name);
    // Its textures go with the document: the window forgets them and closes.
    void DocumentDestroyed(const QTE_Document* document);
    // The preview's paint callback.
    static void RenderPreview();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The active document; when it is not the one the textures belong to, they are dropped.
    QTE_Document* PickingDocument();
    // The texture the line names: the one it was set to while it still shows that name, otherwise the
    // document's texture of the typed name; null when no texture has that name.
    static QTE_DocTexture* TextureOfLine(QTE_Document* document, const QLineEdit* line,
                                         QTE_DocTexture* shown);

    // The document the two textures belong to; not owned.
    QTE_Document* m_pDocument = nullptr;
};

extern TQteReplaceTextureForm* qteReplaceTextureForm;
