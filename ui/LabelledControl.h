#pragma once

#include "ui/FormControls.h"

#include <QLabel>

// A control with its caption on a label just above it (an edit or a combo box labelled as one control),
// the label its buddy.
template <class Control>
Control* QTE_LabelledControl(QWidget* parent, const char* name, const char* caption, const QRect& geometry)
{
    auto* control = QTE_FormControl<Control>(parent, name, geometry);
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setGeometry(geometry.left(), geometry.top() - 16, geometry.width(), 15);
    label->setBuddy(control);
    return control;
}
