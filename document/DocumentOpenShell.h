#pragma once

#include <string>
#include <vector>

class QTE_Document;

// What opening a map asks of the editor shell: the main window's New command, the start-up screen and
// closing a document window. The shell fills it at start-up; tests fill it with simple objects.
// GUI thread only.
class QTE_DocumentOpenShell
{
public:
    // The main window's New: a document window for the game configuration the user chooses, set up as
    // a new map. Null when the user cancelled the choice.
    virtual QTE_Document* CreateNewDocument() = 0;
    virtual void CloseStartupScreen() = 0;
    // Closes the document's window without asking to save it.
    virtual void CloseDocument(QTE_Document* document) = 0;
    // When a document window already holds the map file at the path, it becomes the active window;
    // true then.
    virtual bool ActivateDocumentOf(const char* path) = 0;

protected:
    ~QTE_DocumentOpenShell() = default;
};

// Null uninstalls; without a shell nothing is opened.
void QTE_SetDocumentOpenShell(QTE_DocumentOpenShell* shell);
QTE_DocumentOpenShell* QTE_GetDocumentOpenShell();

class QTE_Serializer;

// Opens a map file in a document window of its own made by the shell's New, which also closes the
// start-up screen: the window takes the file name (without folders) and then the file, read by the
// serializer or, when that is null, by the one the extension names; a failed load closes the window
// unasked and says why in an error box. Nothing without a shell or when New made no window; when that was
// for want of any game configuration, that is said.
void QTE_OpenInNewWindow(const char* path, QTE_Serializer* serializer);
// Opens a map as QTE_OpenInNewWindow does, unless a document window holds the file already: that window
// becomes the active one instead (two windows saving one file would undo each other's work). Imports
// use QTE_OpenInNewWindow, as one may be repeated with other options.
void QTE_OpenMap(const char* path, QTE_Serializer* serializer);
// After New made no window for the map at the path: when no game configuration is there to open it
// with, says in an error box and on the console that the map was not opened and why.
void QTE_SayMapNeedsGameConfig(const char* path);
// Whether the two paths name one file: the same file on the disk however it is reached, or, where
// either does not exist, the same absolute path.
bool QTE_SameMapFile(const char* first, const char* second);

// Reads the file into the document as QTE_Document::LoadFromFile does. A failed read says so in an
// error box as well as on the console: the path and the last lines the read printed.
bool QTE_LoadOrShowFailure(QTE_Document* document, const char* path, QTE_Serializer* serializer);
// The error box of a file that could not be opened: the path, then the reasons given (the last few).
void QTE_ShowOpenFailure(const char* path, const std::vector<std::string>& reasons);
