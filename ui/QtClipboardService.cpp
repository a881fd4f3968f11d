#include "ui/QtClipboardService.h"

#include <QClipboard>
#include <QGuiApplication>

bool QTE_QtClipboardService::SetText(const std::string& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString value = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    clipboard->setText(value);
    // The framework gives no answer of its own; a clipboard that did not take the text reads back
    // something else.
    return clipboard->text() == value;
}

std::string QTE_QtClipboardService::GetText()
{
    return QGuiApplication::clipboard()->text().toStdString();
}
