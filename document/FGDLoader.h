#pragma once

#include "document/GameClassesLoader.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QTE_ObjectClassDescriptor;
class QTE_ObjectPropertyDescriptor;
class Tokenizer;
struct script_buffer_s;

// Reads the FGD files listed in a game configuration into the class collection it is. The whole parse
// runs in the constructor; afterwards the loader is only the (registered) collection. The files are
// read from the last listed to the first, so base classes must come from files listed later.
class QTE_FGDLoader : public QTE_GameClassesLoader
{
public:
    // The files of the document's game configuration.
    explicit QTE_FGDLoader(QTE_Document* document);
    explicit QTE_FGDLoader(const qte_game_cfg_s* config);

private:
    void Parse(const qte_game_cfg_s* config);
    void ReadClasses();
    // One line per file that had classes whose model helper names no file, with their count.
    void ReportSkippedModels();
    // False when an error stops the reading; the class being read is then deleted.
    bool ReadClass(int32_t kind);
    bool ReadClassHeader();
    bool ParseFunc(const char* name);
    // firstIsName: the first argument was written as a word or in quotes, not as punctuation.
    void ApplyFunc(const char* name, const std::vector<std::string>& args, bool firstIsName);
    void LoadBaseClassProps(const char* name);
    bool ParseProps();
    // Reads a choices or flags list starting at the current token; afterwards the current token
    // starts the next property.
    bool ParseList(QTE_ObjectPropertyDescriptor* property);
    void SkipUnknownClass();
    // Every flags property of the current class becomes one "spawnflags" at the end.
    void MergeFlags();

    // The next token, with the file and line it was read from kept for the messages.
    bool Read();
    // The next token; at the end of input the message of the header or of a property block.
    bool NextInHeader();
    bool NextInBlock();
    // Passes over ":" and the description after it; the token after them becomes current.
    bool SkipDescription();
    // A message that stops the reading, followed by the file and line of the last token read.
    void SyntaxError(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    bool IsToken(const char* text) const;
    const char* Token() const;
    // A bounded copy of the current token into a descriptor's text field.
    void CopyToken(char* out, size_t capacity) const;

    // The lexer over the files while parsing; null afterwards.
    Tokenizer* m_pTokenizer = nullptr;
    // The class being read; handed to the collection when complete.
    QTE_ObjectClassDescriptor* m_pCurrentClass = nullptr;
    // Where the last token was read: named in syntax-error messages, also once the input has ended.
    std::string m_TokenFile;
    int m_iTokenLine = 0;
    // The files, in reading order, with their count of classes whose model helper names no file.
    std::vector<std::pair<std::string, int>> m_SkippedModels;
    bool m_bCurrentClassModelSkipped = false;
};

// The tokenizer's sources for FGD files: the whole file, from the path as written ('\' and letter
// case as on Windows; relative paths start at the program folder). Null when it cannot be read.
script_buffer_s* FgdOpenFile(const char* name);
// Ignores a null source.
void FgdCloseFile(script_buffer_s* source);
