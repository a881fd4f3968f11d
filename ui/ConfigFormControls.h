#pragma once

#include <initializer_list>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;
class TQTEColorEdit;

// The settings window's controls, each with its component name, laid out by the page that makes them.

QGroupBox* QTE_ConfigGroup(QWidget* parent, const char* name, const char* caption);
QCheckBox* QTE_ConfigCheckBox(QWidget* parent, const char* name, const char* caption);
QLabel* QTE_ConfigLabel(QWidget* parent, const char* caption);
TQTEColorEdit* QTE_ConfigSwatch(QWidget* parent, const char* name);
QComboBox* QTE_ConfigChoice(QWidget* parent, const char* name, std::initializer_list<const char*> items);
// digitsOnly: only decimal digits can be typed.
QLineEdit* QTE_ConfigEdit(QWidget* parent, const char* name, bool digitsOnly);
// A label and its control as the next row of the grid.
void QTE_ConfigRow(QGridLayout* grid, QWidget* parent, const char* caption, QWidget* control);
