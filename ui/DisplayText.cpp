/*
 * Turns stored bytes into control text, decoding UTF-8 first and falling back to Windows-1251 one
 * byte at a time, and maps edited text back to bytes.
 */
#include "ui/DisplayText.h"

#include "core/common/Windows1251.h"

#include <QStringDecoder>

QString QTE_DisplayText(const char* bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(QByteArrayView(bytes));
    if (!utf8.hasError())
        return text;
    text.clear();
    // Every Windows-1251 character lies in the basic plane, so one QChar each.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes); *p; ++p)
        text.append(QChar(static_cast<char16_t>(QTE_Win1251ToUnicode(*p))));
    return text;
}

std::string QTE_StoredText(const QString& text, const QByteArray& shownFrom)
{
    // Equality is judged on the decoded text.
    return text == QTE_DisplayText(shownFrom.constData()) ? shownFrom.toStdString() : text.toStdString();
}
