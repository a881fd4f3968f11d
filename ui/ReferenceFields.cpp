#include "ui/ReferenceFields.h"

#include "core/PromptService.h"
#include "core/common/CLocaleNumbers.h"
#include "engine/GLContext.h"
#include "plugins/plugin_api/PictavoImage.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
std::string DecimalText(float value)
{
    char text[64];
    const std::to_chars_result end =
        std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed);
    return std::string(text, end.ptr);
}

// The whole text as one finite number in the "C" locale, blanks around it allowed; otherwise the error
// box, worded as the forms' box for a whole number, and false.
bool ReadCoordinate(const std::string& text, float& value)
{
    const char* first = text.c_str();
    const char* last = first + text.size();
    float read = 0.0f;
    const char* end = QTE_ReadNumberC(first, last, &read);
    while (end != first && end < last && (*end == ' ' || *end == '\t'))
        ++end;
    if (end == first || end != last || !std::isfinite(read))
    {
        const std::string message = "'" + text + "' - недопустимое дробное значение";
        QTE_GetPromptService().ShowMessage(message.c_str(), "Ошибка", QTE_PromptService::ICON_ERROR);
        return false;
    }
    value = read;
    return true;
}

// The distance of the picture's point from its top-left corner along one side, in map units: the whole
// side, or its pixel count halved, scaled and truncated.
float PicturePart(int32_t pixels, float scale, int part)
{
    const int32_t scaled = part == QTE_ANCHOR_MIDDLE ? pixels / 2 : pixels;
    return part == QTE_ANCHOR_START ? 0.0f : std::trunc(static_cast<float>(scaled) * scale);
}
} // namespace

QTE_ReferenceFields QTE_ReferenceFieldsOf(const QTE_Reference& reference)
{
    QTE_ReferenceFields fields;
    fields.path = reference.path;
    fields.firstCoord = DecimalText(reference.offset.x);
    fields.secondCoord = DecimalText(reference.offset.y);
    fields.scalePercent = static_cast<int>(reference.scale * 100.0f);
    return fields;
}

bool QTE_ApplyReferenceFields(QTE_Viewport& viewport, const QTE_ReferenceFields& fields)
{
    float first = 0.0f;
    float second = 0.0f;
    if (!ReadCoordinate(fields.firstCoord, first) || !ReadCoordinate(fields.secondCoord, second))
        return false;
    QTE_Reference& reference = viewport.m_Reference;
    reference.offset = Vector(first, second, 0.0f);
    reference.scale = static_cast<float>(fields.scalePercent) * 0.01f;
    reference.enabled = true;
    // The picture's texture goes into the viewport's context, which shares it with every other.
    if (qe_gl_context_descriptor_s* context = viewport.m_pPanel ? viewport.m_pPanel->Context() : nullptr)
        qe_gl_make_current(context);
    const bool loaded = reference.LoadTexture(fields.path.c_str());
    viewport.RequestRedraw();
    if (loaded || fields.path.empty())
        return true;
    const std::string message = "Не удалось загрузить изображение " + fields.path;
    QTE_GetPromptService().ShowMessage(message.c_str(), "Ошибка", QTE_PromptService::ICON_ERROR);
    return false;
}

bool QTE_AnchorReference(QTE_Viewport& viewport, int column, int row)
{
    QTE_Reference& reference = viewport.m_Reference;
    if (!reference.image)
        return false;
    const qe_gl_context_descriptor_s* context = viewport.m_pGLContext;
    const float width = context ? context->size.x : static_cast<float>(viewport.ClientWidth());
    const float height = context ? context->size.y : static_cast<float>(viewport.ClientHeight());
    // Pixels of the viewport's point, halves truncated.
    const float pixelX[3] = {0.0f, std::trunc(width / 2), width};
    const float pixelY[3] = {0.0f, std::trunc(height / 2), height};
    Vector point(pixelX[column], pixelY[row], 0.0f);
    viewport.ScreenToWorld(point);
    const float dx = PicturePart(reference.image->textureWidth, reference.scale, column);
    const float dy = PicturePart(reference.image->textureHeight, reference.scale, row);
    reference.offset = Vector(point.x - dx, point.y + dy, 0.0f);
    return true;
}
