/*
 * Builds a dark palette from five base colours and installs it, with the Fusion style, for the
 * whole application. The style object is renamed "Carbon", and QTE_CarbonStyleActive recognises
 * the look by comparing the current style's object name with that name.
 */
#include "ui/CarbonStyle.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace
{
constexpr const char* CARBON_NAME = "Carbon";

QPalette CarbonPalette()
{
    const QColor window(45, 47, 51);
    const QColor edit(28, 29, 32);
    const QColor text(220, 222, 225);
    const QColor disabledText(120, 122, 126);
    const QColor highlight(64, 112, 176);

    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, edit);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabledText);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    // The bevel shades all come from the window grey: lighter(140) is 140% of its brightness and
    // darker(160) is about 62%.
    palette.setColor(QPalette::Light, window.lighter(140));
    palette.setColor(QPalette::Midlight, window.lighter(120));
    palette.setColor(QPalette::Mid, window.darker(120));
    palette.setColor(QPalette::Dark, window.darker(160));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, highlight.lighter(140));
    // The two-argument setColor calls above fill every colour group, so disabled widgets differ
    // only in these three text roles.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}
} // namespace

void QTE_ApplyCarbonStyle()
{
    QStyle* style = QStyleFactory::create("Fusion");
    // Fusion itself is unchanged; the object name is the only thing that marks it as Carbon.
    style->setObjectName(CARBON_NAME);
    QApplication::setStyle(style);
    QApplication::setPalette(CarbonPalette());
}

bool QTE_CarbonStyleActive()
{
    // False once any other style replaces it, even another Fusion instance.
    return QApplication::style()->objectName() == CARBON_NAME;
}
