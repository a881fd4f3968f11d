#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

// A number line's check that takes a minus typed anywhere in the number for its sign: a click leaves the
// cursor after the digits shown, and a minus typed there goes to the front instead of being dropped. The
// number itself is checked by the validator given, which this one keeps as its child.
class TQteSignedNumberValidator : public QValidator
{
public:
    TQteSignedNumberValidator(QValidator* number, QObject* parent);

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    QValidator* m_pNumber;
};

// The line checks its text with the number validator, a minus typed anywhere being the sign, and a key it
// refuses is said at the line in a tooltip that tells what it takes.
void QTE_CheckNumberLine(QLineEdit* line, QValidator* number, const QString& takes);
