#pragma once

#include <QByteArray>
#include <QString>

// Turns a program's output, read in pieces, into text: a UTF-8 character split between two pieces
// arrives whole; a piece that is not UTF-8 is read as Windows-1251, as programs made for Windows write.
class QTE_OutputTextDecoder
{
public:
    // The text of the piece, less an unfinished UTF-8 sequence at its end, which waits for the next.
    QString Feed(const QByteArray& bytes);
    // Whatever still waits, once the output has ended.
    QString Finish();

private:
    QByteArray m_pending;
};
