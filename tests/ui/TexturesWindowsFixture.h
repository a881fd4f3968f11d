#pragma once

#include "tests/support/ScriptedCursor.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/OneColourTexturePack.h"

#include <QImage>
#include <QPoint>
#include <QPushButton>

#include <initializer_list>
#include <string>
#include <vector>

class QTE_Document;
class TQteDocumentWindow;
class TQteReplaceTextureForm;
class TQteTexturesBrowser;
struct qte_texture_s;
struct qte_textures_category_s;

// The main window with the textures browser and the replace window over a WAD3 pack of three one-colour
// textures, "wall_red", "wall_green" and "floor_blue", read by the WAD3 plug-in, and a new map of a game
// that uses it; scripted answers and a scripted cursor.
class TexturesWindows : public MainWindowFixture
{
public:
    // A file the folder list names before the pack; without bytes it is missing.
    using ListedFile = ListedTextureFile;

protected:
    TexturesWindows() : TexturesWindows(false) {}
    // With packOfTheGame the plug-in's folder list gives the pack to the game's configuration alone, as
    // the plug-in's settings do for a configuration, rather than to every configuration. The files ahead
    // are listed before the pack, each for the same configurations.
    explicit TexturesWindows(bool packOfTheGame, const std::vector<ListedFile>& filesAhead = {});
    ~TexturesWindows() override;

    // The pack's category, "textures" in the browser's list (the third without files ahead), and one of its
    // textures by name.
    qte_textures_category_s* Pack() const;
    qte_texture_s* Catalogue(const char* name) const;
    QPushButton* MainButton(const char* name) const;
    // The main window's "browse" button: the browser shows its three categories.
    void OpenBrowser();
    // A click on the pack's category.
    void ShowPack();
    // The cursor over that point of the panel, as the user moves it.
    void PointAt(QWidget* panel, QPoint local);
    // A click on the browser's texture panel at that point.
    void ClickTextures(QPoint local);
    QImage BrowserFrame();
    // Файл > "Закрыть" of the map, then Файл > "Открыть..." of the file: the opened map becomes the
    // fixture's document (null when none opened).
    void CloseAndOpen(const std::string& path);
    // Waits until the pictures of those textures are loaded.
    void WaitLoaded(std::initializer_list<const char*> names);

    ScriptedQuestions prompts;
    ScriptedCursor cursor;
    TQteTexturesBrowser* browser = nullptr;
    TQteReplaceTextureForm* replace = nullptr;
    TQteDocumentWindow* documentWindow = nullptr;
    QTE_Document* document = nullptr;
};
