#include "ui/QtPromptService.h"

#include "ui/SaveFileDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace
{
bool TakePath(const QString& chosen, std::string& path)
{
    if (chosen.isEmpty())
        return false;
    path = QFile::encodeName(chosen).toStdString();
    return true;
}
} // namespace

QString QTE_DialogFilterText(const char* filter)
{
    const QStringList parts = QString::fromUtf8(filter ? filter : "").split('|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        entries << parts[i] + " (" + patterns + ")";
    }
    return entries.join(";;");
}

QString QTE_DialogFilterEntry(const char* filter, int index)
{
    const QStringList entries = QTE_DialogFilterText(filter).split(";;");
    return index >= 1 && index <= entries.size() ? entries[index - 1] : QString();
}

void QTE_QtPromptService::ShowMessage(const char* text, const char* caption, Icon icon)
{
    const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning, QMessageBox::Critical};
    QMessageBox box(icons[icon], QString::fromUtf8(caption), QString::fromUtf8(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool QTE_QtPromptService::AskQuestion(const char* text, const char* caption)
{
    return QMessageBox::question(QApplication::activeWindow(), QString::fromUtf8(caption),
                                 QString::fromUtf8(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QTE_PromptService::Answer QTE_QtPromptService::AskYesNoCancel(const char* text, const char* caption)
{
    switch (QMessageBox::question(
        QApplication::activeWindow(), QString::fromUtf8(caption), QString::fromUtf8(text),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel))
    {
    case QMessageBox::Yes:
        return ANSWER_YES;
    case QMessageBox::No:
        return ANSWER_NO;
    default:
        return ANSWER_CANCEL;
    }
}

bool QTE_QtPromptService::OpenFile(const char* filter, std::string& path, int filterIndex)
{
    QString chosenFilter = QTE_DialogFilterEntry(filter, filterIndex);
    return TakePath(QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(),
                                                 QTE_DialogFilterText(filter), &chosenFilter),
                    path);
}

bool QTE_QtPromptService::OpenFiles(const char* filter, std::vector<std::string>& paths)
{
    const QStringList chosen = QFileDialog::getOpenFileNames(QApplication::activeWindow(), QString(),
                                                             QString(), QTE_DialogFilterText(filter));
    if (chosen.isEmpty())
        return false;
    paths.clear();
    for (const QString& file : chosen)
        paths.push_back(QFile::encodeName(file).toStdString());
    return true;
}

bool QTE_QtPromptService::SaveFile(const char* filter, std::string& path)
{
    QTE_SaveFileDialog dialog(QApplication::activeWindow(), QTE_DialogFilterText(filter));
    return dialog.exec() == QDialog::Accepted && TakePath(dialog.selectedFiles().value(0), path);
}

bool QTE_QtPromptService::SelectFolder(const char* title, std::string& path)
{
    return TakePath(QFileDialog::getExistingDirectory(QApplication::activeWindow(), QString::fromUtf8(title)),
                    path);
}

bool QTE_QtPromptService::SelectColour(uint32_t& colour)
{
    const QColor chosen =
        QColorDialog::getColor(QColor::fromRgb(colour & 0xFFFFFF), QApplication::activeWindow());
    if (!chosen.isValid())
        return false;
    colour = chosen.rgb() & 0xFFFFFF;
    return true;
}
