#pragma once

#include "ui/FormPlacement.h"

#include <QString>

#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTE_SoundChannel;
struct QTE_FSNode;

// The window in which the user picks a sound file of the game for an entity key of type sound: the
// game's sound files as a folder tree and a filtered list, a clicked file ready to play and stop.
class TQteSoundBrowser : public QTE_CentredDialog
{
public:
    explicit TQteSoundBrowser(QWidget* mainForm = nullptr);
    ~TQteSoundBrowser() override;

    QLabel* lbCaptionFolders;
    QTreeWidget* tvFolders;
    QLabel* lbCaptionFiles;
    QLineEdit* edFileFilter;
    QListWidget* lbFiles;
    QPushButton* btPlay;
    QPushButton* btStop;
    QLineEdit* edSelectedFile;
    QPushButton* btOk;
    QPushButton* btCancel;

    // Shows the window modally; afterwards chosenPath holds the chosen file as a sound key names it
    // (its path inside the game's sound folder). True for "Ок".
    bool Choose();
    void FormShow();
    void FormClose();
    void tvFoldersClick();
    void edFileFilterChange();
    void lbFilesClick();
    void lbFilesDblClick();
    void btPlayClick();
    void btStopClick();

    std::unique_ptr<QTE_FSNode> root;
    // The clicked file's sound, ready to play.
    std::unique_ptr<QTE_SoundChannel> channel;
    QString chosenPath;

    // Every way the window closes (the buttons, the close box, Esc) passes here.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TQteSoundBrowser* qteSoundBrowser;
