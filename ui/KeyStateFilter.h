#pragma once

#include <QObject>

// The application-wide key hook: every key event of the application updates the key-state table
// (core/KeyStates.h) in virtual-key codes, and the table is emptied when the application loses focus or
// a popup (a menu) closes, since the releases that happen elsewhere never arrive. It never consumes an
// event.
class QTE_KeyStateFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs one filter on the application object (made before this is called); a second call does
// nothing.
void QTE_InstallKeyStateFilter();
