#pragma once

#include <QPushButton>

// The main window's never-seen button that takes the keyboard focus while the views have the keys, so
// that no edit control keeps typing. A key the views leave does nothing here: a plain button would move
// the focus on with an arrow key or Tab, into another map's window, which would become the active map.
class QTE_FocusSinkButton : public QPushButton
{
public:
    explicit QTE_FocusSinkButton(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
};
