#include "ui/OutputTextDecoder.h"

#include "core/common/Windows1251.h"

#include <QStringDecoder>

namespace
{
bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// How many bytes the sequence that this byte starts has; 0 for a byte that starts none.
int SequenceLength(unsigned char c)
{
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0)
        return 2;
    if ((c & 0xF0) == 0xE0)
        return 3;
    if ((c & 0xF8) == 0xF0)
        return 4;
    return 0;
}

// Where an unfinished UTF-8 sequence begins at the end of the bytes; their size when there is none.
qsizetype UnfinishedTail(const QByteArray& bytes)
{
    const qsizetype size = bytes.size();
    for (qsizetype start = size - 1; start >= 0 && start >= size - 3; --start)
    {
        const auto c = static_cast<unsigned char>(bytes[start]);
        if (IsContinuation(c))
            continue;
        return SequenceLength(c) > size - start ? start : size;
    }
    return size;
}

// UTF-8 when the bytes are whole UTF-8, otherwise Windows-1251. A zero would end nothing here; programs do
// not print one on purpose, and it shows as a blank.
QString Decode(const QByteArray& bytes)
{
    // Stateless: an unfinished sequence at the end is an error here, not something to wait for.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
    {
        text.clear();
        // Every Windows-1251 character lies in the basic plane, so one QChar each.
        for (const char c : bytes)
            text.append(QChar(static_cast<char16_t>(QTE_Win1251ToUnicode(static_cast<unsigned char>(c)))));
    }
    text.replace(QChar(u'\0'), QChar(u' '));
    return text;
}
} // namespace

QString QTE_OutputTextDecoder::Feed(const QByteArray& bytes)
{
    m_pending += bytes;
    const qsizetype end = UnfinishedTail(m_pending);
    const QString text = Decode(m_pending.left(end));
    m_pending.remove(0, end);
    return text;
}

QString QTE_OutputTextDecoder::Finish()
{
    const QString text = Decode(m_pending);
    m_pending.clear();
    return text;
}
