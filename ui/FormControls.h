#pragma once

#include <QRect>
#include <QString>

class QWidget;

// A control of a form (a button, a label, an edit): its component name, its place in the parent and,
// when given, its caption (for controls that show one).
template <class Control>
Control* QTE_FormControl(QWidget* parent, const char* name, const QRect& geometry,
                         const char* caption = nullptr)
{
    auto* control = new Control(parent);
    control->setObjectName(name);
    control->setGeometry(geometry);
    // Lists, grids and boxes have no caption of their own.
    if constexpr (requires { control->setText(QString()); })
    {
        if (caption)
            control->setText(QString::fromUtf8(caption));
    }
    return control;
}

// A page of a page control, with its component name and tab caption, added after the earlier pages.
template <class Tabs> QWidget* QTE_FormPage(Tabs* tabs, const char* name, const char* caption)
{
    auto* page = new QWidget(tabs);
    page->setObjectName(name);
    tabs->addTab(page, QString::fromUtf8(caption));
    return page;
}
