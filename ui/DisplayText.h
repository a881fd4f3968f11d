#pragma once

#include <QByteArray>
#include <QString>

#include <string>

// Text for a control: UTF-8 as it is; bytes that are not valid UTF-8 (names from files made on Windows)
// are read as Windows-1251.
QString QTE_DisplayText(const char* bytes);

// The bytes a control's text stands for when the control was shown from those bytes: the very bytes
// while the text is unchanged, so that a Windows-1251 path keeps naming its file; once changed, the
// text as UTF-8.
std::string QTE_StoredText(const QString& text, const QByteArray& shownFrom);
