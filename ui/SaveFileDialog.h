#pragma once

#include <QFileDialog>

// The framework's save dialog, asking before it replaces a file. It reads double quotes in a typed name
// as a list of quoted names and keeps the quoted part alone, in its current folder: a name with a double
// quote is refused with a box instead, and the dialog stays open for another. A name longer than a file
// name may be, which the framework only answers by greying out its save button, is refused with a box
// naming the limit. The typed name, not a row its text passed through, is what Enter saves.
class QTE_SaveFileDialog : public QFileDialog
{
public:
    QTE_SaveFileDialog(QWidget* parent, const QString& filter);

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lets go of the file list's chosen rows other than the one the typed name names.
    void LetGoOfRowsNotTyped(const QString& text);
    // The bytes of the typed file name (without its folder) beyond what a file name may hold; 0 when it fits.
    qsizetype NameBytesOverLimit() const;
};
