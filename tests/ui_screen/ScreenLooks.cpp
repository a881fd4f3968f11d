/*
 * Reads what the screen shows of widgets and measures their geometry for screen tests. ScreenOf
 * and ScreenNow grab a rectangle of the primary screen as RGB32 images, AreaIn places a widget
 * inside such a grab, and InkIn, PixelsNear, ColoursIn and WhiteContrastIn count or measure the
 * pixels of an area clipped to the image. CutTexts walks every visible descendant and hands each
 * label, button, header, combo box or line edit to a checker. The checker compares the room its
 * text needs with the room it has and collects one message per shortfall. OverlappingControls
 * compares the frames of a parent's direct children pair by pair.
 */
#include "tests/ui_screen/ScreenLooks.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>

namespace
{
// A pixel counts as ink when one of its channels differs from the ground's by more than this, so
// shades within 40 of the ground on every channel are left out.
constexpr int INK_DIFFERENCE = 40;
// Qt's line edit keeps this much room on either side of its text.
constexpr int LINE_EDIT_MARGIN = 2;

// The largest of the three channel differences, 0 to 255, with alpha ignored; 0x102030 against
// 0x183028 gives max(8, 16, 8) = 16.
int Difference(QRgb a, QRgb b)
{
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Relative luminance from 0 for black to 1 for white: each channel is turned from its
// gamma-encoded sRGB value into a linear one and weighted by how bright it looks, green most.
double Luminance(QRgb pixel)
{
    const auto linear = [](int channel)
    {
        const double c = channel / 255.0;
        // Dark channel values lie on a straight segment, the rest on the power curve.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) + 0.0722 * linear(qBlue(pixel));
}

// Mnemonic marks are not drawn; a doubled one is drawn once.
QString Shown(QString text)
{
    // A doubled mark is parked as the control character U+0001 so that removing single marks
    // leaves it alone; "&Save && Exit" becomes "Save & Exit".
    text.replace("&&", QChar(1));
    text.remove('&');
    text.replace(QChar(1), '&');
    return text;
}

// A widget is named in a message by its object name, or by its class name when it has none.
std::string Name(const QWidget* widget)
{
    const QString name = widget->objectName();
    return (name.isEmpty() ? QString(widget->metaObject()->className()) : name).toStdString();
}

// A message is added only when the text needs more pixels than it has; equal counts pass.
void Check(std::vector<std::string>& cuts, const QWidget* widget, const QString& text, int needed, int has)
{
    if (needed > has)
        cuts.push_back(Name(widget) + " \"" + text.toStdString() + "\" needs " + std::to_string(needed) +
                       ", has " + std::to_string(has));
}

void CheckLabel(std::vector<std::string>& cuts, const QLabel* label)
{
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        return;
    // A label draws its mnemonic mark only when it has a buddy to give the key to.
    const QString text = label->buddy() ? Shown(label->text()) : label->text();
    // The text's room is the contents rectangle less the label's margin on every side.
    const QRect area =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const QFontMetrics metrics = label->fontMetrics();
    // A single-line label must fit its width and one line's height.
    if (!label->wordWrap())
    {
        Check(cuts, label, text, metrics.horizontalAdvance(text), area.width());
        Check(cuts, label, text + " (height)", metrics.height(), area.height());
        return;
    }
    // Wrapped text is laid out at the label's width with a height no text reaches, so the bounding
    // box gives the real height of all its lines.
    const QRect lines = metrics.boundingRect(QRect(0, 0, area.width(), INT_MAX / 2), Qt::TextWordWrap, text);
    Check(cuts, label, text, lines.width(), area.width());
    Check(cuts, label, text + " (lines)", lines.height(), area.height());
}

void CheckButton(std::vector<std::string>& cuts, const QAbstractButton* button)
{
    // Buttons draw their mnemonic marks, so the text as shown is measured.
    const QString text = Shown(button->text());
    if (text.isEmpty())
        return;
    const QStyle* style = button->style();
    const int textWidth = button->fontMetrics().horizontalAdvance(text);
    // An icon takes its width plus 4 pixels of spacing, so a 16-pixel icon adds 20.
    const int picture = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    // A tool button's size hint already covers its icon, text and frame in its current style, so
    // only the hint is compared; an icon-only button that has an icon shows no text and is
    // skipped.
    if (const auto* tool = qobject_cast<const QToolButton*>(button))
    {
        if (tool->toolButtonStyle() != Qt::ToolButtonIconOnly || tool->icon().isNull())
            Check(cuts, button, text, tool->sizeHint().width(), tool->width());
        return;
    }
    if (qobject_cast<const QCheckBox*>(button))
    {
        // A check box needs its indicator, the gap after it, any icon and the text.
        const int box = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                        style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
        Check(cuts, button, text, box + picture + textWidth, button->width());
        return;
    }
    if (qobject_cast<const QRadioButton*>(button))
    {
        const int box = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
                        style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
        Check(cuts, button, text, box + picture + textWidth, button->width());
        return;
    }
    // A push button needs the style's button margin and a frame on each side besides its text and
    // icon.
    const int chrome = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                       2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    Check(cuts, button, text, textWidth + picture + chrome, button->width());
}

void CheckHeader(std::vector<std::string>& cuts, const QHeaderView* header)
{
    // Only column titles across the top are checked, and only when a model supplies them.
    if (header->orientation() != Qt::Horizontal || !header->model())
        return;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int section = 0; section < header->count(); ++section)
    {
        if (header->isSectionHidden(section))
            continue;
        // Each title comes from the model's display data for that column, and its room is the
        // section's current width.
        const QString title = header->model()->headerData(section, Qt::Horizontal).toString();
        // The style's header margin is kept on both sides of the title.
        Check(cuts, header, title, header->fontMetrics().horizontalAdvance(title) + 2 * margin,
              header->sectionSize(section));
    }
}

void CheckCombo(std::vector<std::string>& cuts, const QComboBox* box)
{
    const QString text = box->currentText();
    if (text.isEmpty())
        return;
    const int needed = box->fontMetrics().horizontalAdvance(text);
    // An editable box shows its text in its own line edit, less that edit's inner margin on both
    // sides.
    if (const QLineEdit* edit = box->lineEdit())
    {
        Check(cuts, box, text, needed, edit->contentsRect().width() - 2 * LINE_EDIT_MARGIN);
        return;
    }
    // A box that is not editable draws its text in the edit field that the style lays out from an
    // option filled with the box's own state.
    QStyleOptionComboBox option;
    option.initFrom(box);
    const QRect field =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    Check(cuts, box, text, needed, field.width());
}

// A line edit's letters fit its height; a read-only one, which the user cannot scroll by typing, shows
// its whole text. A combo box's own edit is the box's concern.
void CheckEdit(std::vector<std::string>& cuts, const QLineEdit* edit)
{
    const QString text = edit->text();
    // Empty edits pass, and an edit whose parent is a combo box is left to CheckCombo.
    if (text.isEmpty() || qobject_cast<const QComboBox*>(edit->parentWidget()))
        return;
    Check(cuts, edit, text + " (height)", edit->fontMetrics().height(), edit->contentsRect().height());
    if (!edit->isReadOnly())
        return;
    const QMargins margins = edit->textMargins();
    // The room is the contents width less the text margins set on the edit and the built-in margin
    // on both sides.
    const int room = edit->contentsRect().width() - margins.left() - margins.right() - 2 * LINE_EDIT_MARGIN;
    Check(cuts, edit, text, edit->fontMetrics().horizontalAdvance(text), room);
}

// These are the kinds OverlappingControls compares; a header view counts as an item view here.
bool IsControl(const QWidget* widget)
{
    return qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget);
}
} // namespace

QImage ScreenOf(QWidget* widget)
{
    // Paints now and hands the pixels to the X server; the grab below is answered after them.
    widget->window()->repaint();
    QCoreApplication::processEvents();
    // Window id 0 grabs from the whole screen, so the rectangle is taken in global coordinates and
    // whatever covers the widget on screen is in the picture too.
    const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage ScreenNow(const QWidget* window)
{
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QRect AreaIn(const QWidget* window, const QWidget* widget)
{
    // The widget's top-left corner is mapped into the window, and the rectangle keeps the widget's
    // own size; the window must be an ancestor of the widget.
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

int InkIn(const QImage& shot, const QRect& area)
{
    // Every count runs over the area clipped to the image, so parts outside it are ignored and an
    // area wholly outside counts nothing.
    const QRect inside = area & shot.rect();
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[shot.pixel(x, y)];
    if (counts.empty())
        return 0;
    // The ground is the most frequent colour; on a tie the lowest QRgb value wins, since the map
    // is ordered and max_element keeps the first maximum.
    const QRgb ground =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })
            ->first;
    int ink = 0;
    // A 100-pixel area of 90 ground pixels, 6 dark ones and 4 that differ by 20 gives 6.
    for (const auto& [colour, count] : counts)
        ink += Difference(colour, ground) > INK_DIFFERENCE ? count : 0;
    return ink;
}

int PixelsNear(const QImage& shot, const QRect& area, QColor colour, int tolerance)
{
    const QRect inside = area & shot.rect();
    int near = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            near += Difference(shot.pixel(x, y), colour.rgb()) <= tolerance;
    return near;
}

int ColoursIn(const QImage& shot, const QRect& area)
{
    const QRect inside = area & shot.rect();
    std::set<QRgb> colours;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            colours.insert(shot.pixel(x, y));
    // Colours are exact RGB values, so each antialiased shade adds one.
    return static_cast<int>(colours.size());
}

double WhiteContrastIn(const QImage& shot, const QRect& area)
{
    const QRect inside = area & shot.rect();
    std::vector<double> levels;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            levels.push_back(Luminance(shot.pixel(x, y)));
    if (levels.empty())
        return 0;
    // Letters cover less than half of a label: the median is its ground.
    std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
    // White's luminance is 1, so the ratio (1 + 0.05) / (L + 0.05) runs from 21 on a black ground
    // to 1 on a white one; a ground of L = 0.2 gives 4.2.
    return 1.05 / (levels[levels.size() / 2] + 0.05);
}

std::vector<std::string> CutTexts(const QWidget* root)
{
    std::vector<std::string> cuts;
    // findChildren reaches every descendant, not only direct children; isVisible is false for a
    // widget under a hidden ancestor, so those are skipped too.
    for (const QWidget* widget : root->findChildren<QWidget*>())
    {
        if (!widget->isVisible())
            continue;
        // The first matching kind decides, so each widget gets at most one check; other kinds,
        // such as list views, are not checked.
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            CheckLabel(cuts, label);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            CheckButton(cuts, button);
        else if (const auto* header = qobject_cast<const QHeaderView*>(widget))
            CheckHeader(cuts, header);
        else if (const auto* box = qobject_cast<const QComboBox*>(widget))
            CheckCombo(cuts, box);
        else if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
            CheckEdit(cuts, edit);
    }
    return cuts;
}

std::vector<std::string> OverlappingControls(const QWidget* parent, const char* ground)
{
    std::vector<const QWidget*> controls;
    // Only direct children are compared, because their geometries share the parent's coordinates.
    for (const QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && IsControl(child) && child->objectName() != ground)
            controls.push_back(child);
    std::vector<std::string> overlaps;
    // Each pair is compared once, with the earlier child named first; rectangles that only touch
    // at an edge do not intersect.
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            if (controls[i]->geometry().intersects(controls[j]->geometry()))
                overlaps.push_back(Name(controls[i]) + " and " + Name(controls[j]));
    return overlaps;
}
