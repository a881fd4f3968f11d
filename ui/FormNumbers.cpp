/*
 * Turns edit texts into 32-bit numbers and floats into text for the forms. The strict reader
 * reports a bad text through the prompt service. The lenient readers fall back to 0 and saturate
 * at the int32 limits.
 */
#include "ui/FormNumbers.h"

#include "core/PromptService.h"
#include "core/common/BoundedCopy.h"
#include "core/common/CLocaleNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

bool QTE_StrictWholeNumber(const QString& text, int32_t* value)
{
    bool ok = false;
    // The output is written only on success, so a failed read leaves the caller's value as it was.
    const int number = text.toInt(&ok);
    if (ok)
        *value = number;
    return ok;
}

bool QTE_ReadWholeNumber(const QString& text, int32_t* value)
{
    if (QTE_StrictWholeNumber(text, value))
        return true;
    const QByteArray message = QString::fromUtf8("'%1' - недопустимое целое значение").arg(text).toUtf8();
    QTE_GetPromptService().ShowMessage(message.constData(), "Ошибка", QTE_PromptService::ICON_ERROR);
    return false;
}

int32_t QTE_TruncatedNumber(const char* text)
{
    // Truncating before clamping turns -2.9 into -2. A NaN would pass through clamp unchanged and
    // its cast to int would be undefined, so it maps to 0 instead; 1e12 lands on INT32_MAX.
    const double number = std::trunc(QTE_AtofC(text));
    if (std::isnan(number))
        return 0;
    return static_cast<int32_t>(std::clamp(number, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

int32_t QTE_TruncatedNumber(const QString& text)
{
    return QTE_TruncatedNumber(text.toUtf8().constData());
}

int32_t QTE_ControlTextToInt(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // strtoll saturates where atol's result would be undefined.
    const long long number = std::strtoll(bytes.constData(), nullptr, 10);
    // For example, "99999999999" passes through strtoll intact and the clamp makes it INT32_MAX.
    return static_cast<int32_t>(std::clamp<long long>(number, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

QString QTE_FloatText(float value)
{
    char text[64];
    // to_chars with no format gives the shortest round-trip text and ignores the locale; 64 bytes
    // is far more than any float needs.
    const std::to_chars_result end = std::to_chars(text, text + sizeof(text), value);
    return QString::fromLatin1(text, static_cast<qsizetype>(end.ptr - text));
}

void QTE_CopyFieldText(char* field, size_t fieldSize, const QString& text)
{
    QTE_BoundedCopy(field, fieldSize, text.toUtf8().constData());
}
