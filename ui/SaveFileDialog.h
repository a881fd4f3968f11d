#pragma once

#include <QFileDialog>

// The framework's save dialog, asking before it replaces a file. It reads double quotes in a typed name
// as a list of quoted names and keeps the quoted part alone, in its current folder: a name with a double
// quote is refused with a box instead, and the dialog stays open for another.
class QTE_SaveFileDialog : public QFileDialog
{
public:
    QTE_SaveFileDialog(QWidget* parent, const QString& filter);

    void accept() override;
};
