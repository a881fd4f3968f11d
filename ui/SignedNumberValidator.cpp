#include "ui/SignedNumberValidator.h"

#include <QLineEdit>
#include <QToolTip>

TQteSignedNumberValidator::TQteSignedNumberValidator(QValidator* number, QObject* parent)
    : QValidator(parent), m_pNumber(number)
{
    m_pNumber->setParent(this);
}

QValidator::State TQteSignedNumberValidator::validate(QString& input, int& pos) const
{
    // The one minus of a number that has none in front moves there; the cursor keeps its place after the
    // characters typed before it.
    const qsizetype minus = input.indexOf('-');
    if (minus > 0 && input.indexOf('-', minus + 1) < 0)
    {
        input.remove(minus, 1);
        input.prepend('-');
    }
    return m_pNumber->validate(input, pos);
}

void TQteSignedNumberValidator::fixup(QString& input) const
{
    m_pNumber->fixup(input);
}

void QTE_CheckNumberLine(QLineEdit* line, QValidator* number, const QString& takes)
{
    line->setValidator(new TQteSignedNumberValidator(number, line));
    QObject::connect(line, &QLineEdit::inputRejected, line,
                     [line, takes]
                     { QToolTip::showText(line->mapToGlobal(QPoint(0, line->height())), takes, line); });
}
