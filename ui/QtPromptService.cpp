#include "ui/QtPromptService.h"

#include "ui/SaveFileDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <iterator>

namespace
{
// A message box belongs to the modal window it was asked from (the settings window, a form over it),
// whichever window has the keyboard: a window manager keeps it over that window, where the user looks.
// Without a modal window, to the active one.
QWidget* BoxOwner()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

bool TakePath(const QString& chosen, std::string& path)
{
    if (chosen.isEmpty())
        return false;
    path = QFile::encodeName(chosen).toStdString();
    return true;
}

constexpr int NAME_COLUMN = 0;
constexpr int SIZE_COLUMN = 1;
constexpr int TYPE_COLUMN = 2;
constexpr int DATE_COLUMN = 3;

// The item's text margins, as the item view draws them, and a character to spare.
int TextMargins(const QTreeView& view)
{
    return 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) +
           QFontMetrics(view.font()).averageCharWidth();
}

// The widest cell of the column among the folder's files, as the view itself sizes its cells.
int WidestCell(const QTreeView& view, int column)
{
    return static_cast<const QAbstractItemView&>(view).sizeHintForColumn(column);
}

// The type and name columns take the widest texts of the folder shown: the type column is widened, and
// the dialog grows (within the screen) until the name column, which takes what the others leave, holds
// the longest name.
void FitShownTexts(QFileDialog& dialog, QTreeView& view)
{
    QHeaderView* header = view.header();
    const int type = WidestCell(view, TYPE_COLUMN);
    if (header->sectionSize(TYPE_COLUMN) < type)
        header->resizeSection(TYPE_COLUMN, type);
    int others = 0;
    for (int column = 0; column < header->count(); ++column)
    {
        if (column != NAME_COLUMN && !header->isSectionHidden(column))
            others += header->sectionSize(column);
    }
    const int shortestName =
        QFontMetrics(view.font()).horizontalAdvance(QStringLiteral("wwwwwwwwwwww")) + TextMargins(view);
    const int name = std::max(WidestCell(view, NAME_COLUMN), shortestName);
    const int missing = others + name - view.viewport()->width();
    if (missing <= 0)
        return;
    const int screenWidth =
        dialog.screen() ? dialog.screen()->availableGeometry().width() : dialog.width() + missing;
    dialog.resize(std::min(dialog.width() + missing, std::max(screenWidth, dialog.width())), dialog.height());
}

// The framework's file dialog sizes its detail columns for an American short date ("10/29/81 02:02PM"),
// which cuts the dates of most locales in the middle, and its type and name columns for no text at all.
// The size and date columns are widened to the widest texts the locale gives them; the name and type
// columns follow the files of each folder shown, as they arrive.
void FitDetailColumns(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>("treeView");
    if (!view)
        return;
    const QLocale locale = QLocale::system();
    const QString widest[] = {
        // "1023.99 GiB"
        locale.formattedDataSize(1'099'500'000'000),
        locale.toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58, 58)), QLocale::ShortFormat)};
    const QFontMetrics metrics(view->font());
    QHeaderView* header = view->header();
    const int columns[] = {SIZE_COLUMN, DATE_COLUMN};
    for (size_t i = 0; i < std::size(columns); ++i)
    {
        const int width = metrics.horizontalAdvance(widest[i]) + TextMargins(*view);
        if (header->sectionSize(columns[i]) < width)
            header->resizeSection(columns[i], width);
    }
    // Widened columns are whole on the screen only when the view holds them all: the name column takes
    // the width the others leave, instead of the date stretching into what is left or out of sight.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(NAME_COLUMN, QHeaderView::Stretch);
    FitShownTexts(dialog, *view);
    // The files of a folder, their types among them, come from the model's own thread after the showing.
    const char* const fitting = "qteFitsShownTexts";
    if (dialog.property(fitting).toBool())
        return;
    dialog.setProperty(fitting, true);
    const auto later = [&dialog, view]
    {
        const char* const pending = "qteShownTextsPending";
        if (dialog.property(pending).toBool())
            return;
        dialog.setProperty(pending, true);
        QTimer::singleShot(0, &dialog,
                           [&dialog, view]
                           {
                               dialog.setProperty("qteShownTextsPending", false);
                               FitShownTexts(dialog, *view);
                           });
    };
    QAbstractItemModel* model = view->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &dialog, later);
    QObject::connect(model, &QAbstractItemModel::dataChanged, &dialog, later);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, &dialog, later);
}

// While it lives, each file dialog the framework shows gets its detail columns fitted.
class FittedFileDialogColumns : public QObject
{
public:
    FittedFileDialogColumns() { qApp->installEventFilter(this); }
    ~FittedFileDialogColumns() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
        {
            if (auto* dialog = qobject_cast<QFileDialog*>(watched))
                FitDetailColumns(*dialog);
        }
        return false;
    }
};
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
                    BoxOwner());
    box.exec();
}

bool QTE_QtPromptService::AskQuestion(const char* text, const char* caption)
{
    return QMessageBox::question(BoxOwner(), QString::fromUtf8(caption), QString::fromUtf8(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool QTE_QtPromptService::AskNoByDefault(const char* text, const char* caption)
{
    return QMessageBox::question(BoxOwner(), QString::fromUtf8(caption), QString::fromUtf8(text),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

QTE_PromptService::Answer QTE_QtPromptService::AskYesNoCancel(const char* text, const char* caption)
{
    switch (QMessageBox::question(BoxOwner(), QString::fromUtf8(caption), QString::fromUtf8(text),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Cancel))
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
    const FittedFileDialogColumns fitted;
    QString chosenFilter = QTE_DialogFilterEntry(filter, filterIndex);
    return TakePath(QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(),
                                                 QTE_DialogFilterText(filter), &chosenFilter),
                    path);
}

bool QTE_QtPromptService::OpenFiles(const char* filter, std::vector<std::string>& paths)
{
    const FittedFileDialogColumns fitted;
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
    const FittedFileDialogColumns fitted;
    QTE_SaveFileDialog dialog(QApplication::activeWindow(), QTE_DialogFilterText(filter));
    if (!path.empty())
        dialog.setDirectory(QFile::decodeName(path.c_str()));
    return dialog.exec() == QDialog::Accepted && TakePath(dialog.selectedFiles().value(0), path);
}

bool QTE_QtPromptService::SelectFolder(const char* title, std::string& path)
{
    const FittedFileDialogColumns fitted;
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
