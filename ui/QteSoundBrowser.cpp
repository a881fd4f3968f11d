/*
 * Provides a modal sound picker for the active map: each showing asks the document's render plugin
 * for its .wav, .mp3 and .ogg files, builds a node tree from them and shows it as folders.
 * Clicking a folder or editing the filter refills the file list. Clicking a file puts its name in
 * the selected field and opens a sound channel for Play and Stop, and double-clicking accepts.
 * Choose runs the dialog, and done tears the tree, list and channel down before the dialog closes.
 */
#include "ui/QteSoundBrowser.h"

#include "core/ActiveDocument.h"
#include "document/Document.h"
#include "plugin_host/RePlugin.h"
#include "plugins/plugin_api/RenderRecords.h"
#include "ui/FSNode.h"
#include "ui/FSTreeView.h"
#include "ui/LabelledControl.h"
#include "ui/SoundChannel.h"
#include "ui/SoundKeys.h"
#include "views/ButtonPictures.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <cstring>

TQteSoundBrowser* qteSoundBrowser = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 594;
constexpr int CLIENT_HEIGHT = 297;
// The game's sound files, listed in this order.
constexpr const char* SOUND_PATTERNS[] = {"*.wav", "*.mp3", "*.ogg"};
} // namespace

TQteSoundBrowser::TQteSoundBrowser(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteSoundBrowser");
    setWindowTitle("Обзор звуков");
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    setModal(true);

    lbCaptionFolders = QTE_FormControl<QLabel>(this, "lbCaptionFolders", QRect(8, 8, 200, 15), "Каталоги:");
    tvFolders = QTE_FormControl<QTreeWidget>(this, "tvFolders", QRect(8, 24, 233, 265));
    tvFolders->setHeaderHidden(true);
    lbCaptionFiles = QTE_FormControl<QLabel>(this, "lbCaptionFiles", QRect(249, 8, 200, 15), "Файлы:");
    lbFiles = QTE_FormControl<QListWidget>(this, "lbFiles", QRect(249, 24, 337, 161));
    edFileFilter = QTE_LabelledControl<QLineEdit>(this, "edFileFilter", "Фильтр:", QRect(249, 209, 249, 24));
    btPlay = QTE_FormControl<QPushButton>(this, "btPlay", QRect(506, 209, 36, 24));
    btPlay->setIcon(QTE_ButtonPicture("btPlay"));
    btStop = QTE_FormControl<QPushButton>(this, "btStop", QRect(550, 209, 36, 24));
    btStop->setIcon(QTE_ButtonPicture("btStop"));
    edSelectedFile =
        QTE_LabelledControl<QLineEdit>(this, "edSelectedFile", "Выбранный файл:", QRect(249, 257, 169, 24));
    btOk = QTE_FormControl<QPushButton>(this, "btOk", QRect(426, 257, 75, 25), "Ок");
    btCancel = QTE_FormControl<QPushButton>(this, "btCancel", QRect(511, 257, 75, 25), "Отмена");

    connect(tvFolders, &QTreeWidget::itemClicked, this, [this] { tvFoldersClick(); });
    connect(edFileFilter, &QLineEdit::textChanged, this, [this] { edFileFilterChange(); });
    connect(lbFiles, &QListWidget::itemClicked, this, [this] { lbFilesClick(); });
    connect(lbFiles, &QListWidget::itemDoubleClicked, this, [this] { lbFilesDblClick(); });
    connect(btPlay, &QPushButton::clicked, this, [this] { btPlayClick(); });
    connect(btStop, &QPushButton::clicked, this, [this] { btStopClick(); });
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    qteSoundBrowser = this;
}

TQteSoundBrowser::~TQteSoundBrowser()
{
    if (qteSoundBrowser == this)
        qteSoundBrowser = nullptr;
}

bool TQteSoundBrowser::Choose()
{
    // chosenPath is set from the selected field even when the dialog was cancelled; only the
    // return value tells the two apart.
    const int result = exec();
    chosenPath = QTE_SoundKeyOfGamePath(edSelectedFile->text());
    return result == QDialog::Accepted;
}

void TQteSoundBrowser::showEvent(QShowEvent* event)
{
    // The base class runs first, then the tree is rebuilt for whatever map is active now.
    QTE_CentredDialog::showEvent(event);
    FormShow();
}

void TQteSoundBrowser::done(int result)
{
    // Every way of closing, whether Ok, Cancel, Escape or a double click, passes here, so the
    // nodes and the channel never outlive a showing.
    FormClose();
    QTE_CentredDialog::done(result);
}

void TQteSoundBrowser::FormShow()
{
    const QTE_Document* document = QTE_GetActiveDocument();
    // Without a document or render plugin nothing is listed, and the controls stay as FormClose
    // left them.
    if (!document || !document->m_pRenderPlugin)
        return;
    QTE_RePlugin* render = document->m_pRenderPlugin;
    root = std::make_unique<QTE_FSNode>("root:");
    for (const char* pattern : SOUND_PATTERNS)
    {
        char* names = nullptr;
        // Each pattern's list goes into the same root, so the three kinds share one folder tree;
        // the list is returned to the plugin with FreeList right after it is added.
        const int32_t count = render->ListFiles(&names, pattern);
        QTE_AddListedPaths(*root, names, count, RE_LIST_NAME_SIZE);
        render->FreeList(names);
    }
    QTE_ShowFSTree(tvFolders, *root);
    // Clears what the previous showing left in the fields and the list.
    edSelectedFile->clear();
    lbFiles->clear();
    edFileFilter->clear();
}

void TQteSoundBrowser::FormClose()
{
    // The tree's items and the list's paths point into the nodes: they go first, so that the next
    // showing, for a map without game files too, starts empty.
    tvFolders->clear();
    lbFiles->clear();
    root.reset();
    channel.reset();
}

void TQteSoundBrowser::tvFoldersClick()
{
    // Both the folder click and the filter edit refill the list from the tree's current folder
    // with the filter's text.
    QTE_ListFolderFiles(lbFiles, tvFolders, edFileFilter->text());
}

void TQteSoundBrowser::edFileFilterChange()
{
    QTE_ListFolderFiles(lbFiles, tvFolders, edFileFilter->text());
}

void TQteSoundBrowser::lbFilesClick()
{
    const QListWidgetItem* item = lbFiles->currentItem();
    if (!item)
        return;
    edSelectedFile->setText(item->text());
    // The game list's own bytes name the file.
    channel.reset();
    channel = std::make_unique<QTE_SoundChannel>(("@" + QTE_ListedPath(item)).toStdString());
}

void TQteSoundBrowser::lbFilesDblClick()
{
    const QListWidgetItem* item = lbFiles->currentItem();
    if (!item)
        return;
    edSelectedFile->setText(item->text());
    // Clicking Ok accepts the dialog, which runs done and so FormClose.
    btOk->click();
}

void TQteSoundBrowser::btPlayClick()
{
    // Without a clicked file there is no channel and Play does nothing; the same holds for Stop.
    if (channel)
        channel->Play();
}

void TQteSoundBrowser::btStopClick()
{
    if (channel)
        channel->Stop();
}
