/*
 * Keeps two texture pointers from one document, a source and a destination, and draws them side by
 * side in a GL preview that a 50 ms timer repaints while the form is visible. On Ок it either
 * replaces the source texture with the destination on every brush face, or selects those faces
 * instead. Showing the form reloads the source from the document's current texture, and the
 * pickers or the typed lines set either texture again. PickingDocument drops both whenever the
 * active document is no longer the one they came from. The paint callback and the picker callbacks
 * are plain functions that reach the form through the global pointer, which the destructor clears.
 */
#include "ui/QteReplaceTextureForm.h"

#include "core/ActiveDocument.h"
#include "core/DocTexture.h"
#include "core/PromptService.h"
#include "core/common/BoundedCopy.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/FaceTextureEdit.h"
#include "document/MapFace.h"
#include "engine/GLContext.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "ui/DisplayText.h"
#include "ui/FormControls.h"
#include "ui/QteTexturesBrowser.h"
#include "ui/TexturePreviewQuad.h"
#include "views/GLPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

#include <GL/gl.h>

#include <string>
#include <vector>

TQteReplaceTextureForm* qteReplaceTextureForm = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 452;
constexpr int CLIENT_HEIGHT = 296;
// One preview frame every 50 ms, which is about 20 frames a second.
constexpr int BEAT_MS = 50;

// A catalogue name need not end within its field.
std::string NameOf(const qte_texture_s* texture)
{
    char name[sizeof(texture->name)];
    QTE_BoundedCopyField(name, sizeof(name), texture->name, sizeof(texture->name));
    return name;
}

std::string NameOf(const QTE_DocTexture* texture)
{
    return NameOf(texture->m_pTexture);
}

// Draws one 200-pixel square of the texture with its left edge at `left`; a null texture leaves
// its place empty, so the cleared background shows.
void DrawSquare(const QTE_DocTexture* texture, float left)
{
    if (!texture)
        return;
    texture->Bind();
    glTranslatef(left, 0.0f, 0.0f);
    QTE_DrawTexturePreviewQuad(200.0f, 200.0f);
    // The shift is undone so that the next square is placed from the same origin.
    glTranslatef(-left, 0.0f, 0.0f);
}
} // namespace

TQteReplaceTextureForm::TQteReplaceTextureForm(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteReplaceTextureForm");
    setWindowTitle(QString::fromUtf8("Замена текстур"));
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    // The face texture window, which opens it, stays on top: so must it, or it opens behind.
    setWindowFlag(Qt::WindowStaysOnTopHint);

    pnGL = new TGLPanel(this);
    pnGL->setObjectName("pnGL");
    // 436 by 200 holds both squares: the source at x = 0 and the destination at x = 236, the same
    // x as the destination's line below.
    pnGL->setGeometry(8, 8, 436, 200);
    QTE_FormControl<QLabel>(this, "lbSourceTexture", {8, 214, 200, 16}, "Заменямая текстура:");
    edSourceTexture = QTE_FormControl<QLineEdit>(this, "edSourceTexture", {8, 232, 178, 23});
    btChooseSource = QTE_FormControl<QPushButton>(this, "btChooseSource", {188, 232, 28, 23}, "...");
    QTE_FormControl<QLabel>(this, "lbDestTexture", {236, 214, 200, 16}, "Заменять на:");
    edDestTexture = QTE_FormControl<QLineEdit>(this, "edDestTexture", {236, 232, 178, 23});
    btChooseDest = QTE_FormControl<QPushButton>(this, "btChooseDest", {416, 232, 28, 23}, "...");
    cbMark = QTE_FormControl<QCheckBox>(this, "cbMark", {8, 264, 220, 20}, "Выделять вместо замены");
    btOk = QTE_FormControl<QPushButton>(this, "btOk", {288, 262, 75, 26}, "Ок");
    btCancel = QTE_FormControl<QPushButton>(this, "btCancel", {369, 262, 75, 26}, "Отмена");
    connect(btChooseSource, &QPushButton::clicked, this, [this] { btChooseSourceClick(); });
    connect(btChooseDest, &QPushButton::clicked, this, [this] { btChooseDestClick(); });
    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });

    tmrBeat = new QTimer(this);
    tmrBeat->setObjectName("tmrBeat");
    tmrBeat->setInterval(BEAT_MS);
    connect(tmrBeat, &QTimer::timeout, this, [this] { tmrBeatTimer(); });

    qteReplaceTextureForm = this;
    // Set after the global pointer, which RenderPreview reads, so the first paint already finds
    // the form.
    pnGL->setPaintCallback(RenderPreview);
}

TQteReplaceTextureForm::~TQteReplaceTextureForm()
{
    if (qteReplaceTextureForm == this)
        qteReplaceTextureForm = nullptr;
}

void TQteReplaceTextureForm::showEvent(QShowEvent* event)
{
    QTE_CentredDialog::showEvent(event);
    // The preview beats only while it is seen: a hidden form does not wake the editor.
    tmrBeat->start();
    FormShow();
}

void TQteReplaceTextureForm::hideEvent(QHideEvent* event)
{
    tmrBeat->stop();
    QTE_CentredDialog::hideEvent(event);
}

void TQteReplaceTextureForm::FormShow()
{
    QTE_Document* document = QTE_GetActiveDocument();
    m_pDocument = document;
    if (!document)
    {
        sourceTexture = destTexture = nullptr;
        return;
    }
    sourceTexture = document->m_pCurrentTexture;
    destTexture = document->UseTextureByName("EMO");
    // The current texture is written back after the lookup, so the document's current texture is
    // left as it was when the form opened.
    document->m_pCurrentTexture = sourceTexture;
    // Only the source line is filled here. The destination line keeps what it last held, so
    // TextureOfLine uses the looked-up destination only if that line already shows its name.
    edSourceTexture->setText(sourceTexture ? QTE_DisplayText(NameOf(sourceTexture).c_str()) : QString());
}

void TQteReplaceTextureForm::tmrBeatTimer()
{
    if (!isVisible())
        return;
    // A frame is drawn only once the panel has a GL context, and FrameDrawn follows each rendered
    // frame.
    if (qe_gl_context_descriptor_s* context = pnGL->Context())
    {
        qe_gl_render_frame(context);
        pnGL->FrameDrawn();
    }
}

void TQteReplaceTextureForm::RenderPreview()
{
    const QColor button = QApplication::palette().color(QPalette::Button);
    // The panel is cleared to the palette's button colour, with each 0–255 channel scaled to 0–1,
    // so the empty places match the form.
    glClearColor(static_cast<float>(button.red()) / 255.0f, static_cast<float>(button.green()) / 255.0f,
                 static_cast<float>(button.blue()) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // RenderPreview is static, so it reaches the form through the global pointer; when that
    // pointer is null, only the background is drawn.
    TQteReplaceTextureForm* form = qteReplaceTextureForm;
    if (!form)
        return;
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    DrawSquare(form->sourceTexture, 0.0f);
    DrawSquare(form->destTexture, 236.0f);
}

QTE_Document* TQteReplaceTextureForm::PickingDocument()
{
    QTE_Document* document = QTE_GetActiveDocument();
    // Another document's textures are not this one's to draw.
    if (document != m_pDocument)
    {
        sourceTexture = destTexture = nullptr;
        m_pDocument = document;
    }
    return document;
}

void TQteReplaceTextureForm::SetSource(const char* name)
{
    // With no active document nothing changes, not even the line.
    if (QTE_Document* document = PickingDocument())
    {
        sourceTexture = document->GetTexture(name);
        edSourceTexture->setText(QTE_DisplayText(name));
    }
}

void TQteReplaceTextureForm::SetDest(const char* name)
{
    if (QTE_Document* document = PickingDocument())
    {
        destTexture = document->GetTexture(name);
        edDestTexture->setText(QTE_DisplayText(name));
    }
}

void TQteReplaceTextureForm::btChooseSourceClick()
{
    if (qteTexturesBrowser)
        qteTexturesBrowser->ShowForPick(
            [](qte_texture_s* texture)
            {
                if (qteReplaceTextureForm)
                    qteReplaceTextureForm->SetSource(NameOf(texture).c_str());
            });
}

void TQteReplaceTextureForm::btChooseDestClick()
{
    if (qteTexturesBrowser)
        qteTexturesBrowser->ShowForPick(
            [](qte_texture_s* texture)
            {
                if (qteReplaceTextureForm)
                    qteReplaceTextureForm->SetDest(NameOf(texture).c_str());
            });
}

QTE_DocTexture* TQteReplaceTextureForm::TextureOfLine(QTE_Document* document, const QLineEdit* line,
                                                      QTE_DocTexture* shown)
{
    // The picked texture wins while the line still shows its name; once the user edits the line,
    // the typed name is looked up instead.
    if (shown && line->text() == QTE_DisplayText(NameOf(shown).c_str()))
        return shown;
    return document->FindTextureByName(line->text().toUtf8().constData());
}

void TQteReplaceTextureForm::btOkClick()
{
    QTE_PromptService& prompts = QTE_GetPromptService();
    bool select = cbMark->isChecked();
    // An empty destination is allowed only for selecting. The question offers to switch to
    // selecting, and answering no returns with nothing changed.
    if (edDestTexture->text().isEmpty() && !select)
    {
        if (!prompts.AskQuestion(
                "Вы не указали текстуру которой будет производиться замена\nЖелаете провести "
                "выделение вместо замены?",
                "Вопрос"))
            return;
        select = true;
    }
    // The source is checked after the question, so answering yes with an empty source still ends
    // in this error.
    if (edSourceTexture->text().isEmpty())
    {
        prompts.ShowMessage("Вы не указали исходную текстуру", "Ошибка", QTE_PromptService::ICON_ERROR);
        return;
    }
    QTE_Document* document = PickingDocument();
    if (!document)
        return;
    // Each texture is the one its line names, typed or picked. A name of no texture (a typing error)
    // changes nothing: the missing-texture picture would otherwise go onto every face.
    QTE_DocTexture* source = TextureOfLine(document, edSourceTexture, sourceTexture);
    QTE_DocTexture* dest = select ? nullptr : TextureOfLine(document, edDestTexture, destTexture);
    if (!source || (!select && !dest))
    {
        // When both names are unknown, the source's name is the one reported.
        const QLineEdit* unknown = source ? edDestTexture : edSourceTexture;
        const std::string message = "Текстура \"" + unknown->text().toStdString() + "\" не найдена";
        prompts.ShowMessage(message.c_str(), "Ошибка", QTE_PromptService::ICON_ERROR);
        return;
    }
    if (select)
        document->ClearSelection();
    int count = 0;
    // The faces of the source texture, and their brushes, whose change is one history step.
    std::vector<QTE_MapFace*> faces;
    for (QTE_SelectableObject* object : document->m_Objects)
    {
        if (object->Classify() != SO_BRUSH)
            continue;
        for (QTE_MapFace* face : static_cast<QTE_BrushObject*>(object)->m_Faces)
        {
            // Faces are matched by texture pointer, so only faces that carry the exact texture
            // object found for the source line are counted.
            if (face->m_pTexture != source)
                continue;
            // count is the number of matching faces across all brushes, in either mode.
            ++count;
            if (select)
            {
                document->m_Selection.push_back(face);
                face->m_bSelected = true;
            }
            else
                faces.push_back(face);
        }
    }
    // In replace mode all the faces change inside one recorded edit of their owning brushes; for
    // example, 6 matching faces on 3 brushes become a single history step. In select mode the face
    // list is empty.
    QTE_RecordFaceEdit(document, QTE_FaceOwners(faces),
                       [&faces, dest]
                       {
                           for (QTE_MapFace* face : faces)
                               face->SetTexture(dest);
                       });
    const std::string message = "Заверешено, обработано объектов: " + std::to_string(count);
    prompts.ShowMessage(message.c_str(), "Сообщение", QTE_PromptService::ICON_INFORMATION);
    close();
}

void TQteReplaceTextureForm::btCancelClick()
{
    close();
}

void TQteReplaceTextureForm::DocumentDestroyed(const QTE_Document* document)
{
    // Only the document the textures came from matters; when any other document closes, the form
    // is left alone.
    if (document != m_pDocument)
        return;
    sourceTexture = destTexture = nullptr;
    m_pDocument = nullptr;
    close();
}
