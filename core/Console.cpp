/*
 * Keeps the console's lists of variables and commands, the values read from vars.cfg and the words
 * of the line being run. ConInit empties the lists and loads vars.cfg into the saved values, which
 * ConRegisterVar takes by name hash in place of the default. ConExecuteLine splits a line into
 * words, then looks the first word's hash up among commands and, failing that, among variables.
 * ConSaveVarsCfg writes every registered variable back. The lists and saved values are guarded by
 * one mutex; the argument buffer, word count and last line are not.
 */
#include "core/Console.h"

#include "core/AppFileWriter.h"
#include "core/AppFiles.h"
#include "core/ConsoleOutput.h"
#include "core/DamagedSettingsFile.h"
#include "core/common/BoundedCopy.h"
#include "core/common/CLocaleNumbers.h"
#include "core/common/ElfHash.h"
#include "engine/GLContext.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace
{
// SplitIntoArguments grows the buffer past this only for a longer line and never shrinks it;
// ConShutdown frees it.
constexpr size_t INITIAL_ARGUMENT_BUFFER_SIZE = 1024;
// vars.cfg words are cut to what a saved value's field holds.
constexpr size_t MAX_SAVED_WORD = sizeof(cfgvars_s::value) - 1;

// Plug-ins register on the initialization thread while the GUI thread may be running a line: every
// use of the lists holds this lock. Functions and callbacks run without it.
std::mutex g_lock;
// Records sit behind unique_ptr, so the pointers that registration returns stay put while the
// vector grows.
std::vector<std::unique_ptr<cvar_s>> g_vars;
std::vector<std::unique_ptr<con_cmd_s>> g_commands;
// Filled only by ConLoadVarsCfg; setting a variable changes its record, never these entries.
std::vector<cfgvars_s> g_savedValues;

// The words of the line being run, separated by NUL bytes; the GUI thread's alone.
std::vector<char> g_arguments;
// Zero until a line is run, so before then ConArgv returns an empty text for every n.
int g_wordCount = 0;
std::string g_lastLine;

// A bounded copy into a record's field; a cut text is reported by the function that received it.
void CopyField(char* out, size_t size, const char* text, const char* function)
{
    // A false result means the text was cut; a null text is copied as an empty one.
    if (!QTE_BoundedCopy(out, size, text ? text : ""))
        QTE_Printf("%s(): слишком длинный текст обрезан до %zu байт: %s", function, size - 1, out);
}

void SetValue(cvar_s* var, const char* text, const char* function)
{
    CopyField(var->svalue, sizeof(var->svalue), text, function);
    // All three forms are derived from the stored text, which may be shorter than the argument.
    var->fvalue = static_cast<float>(QTE_AtofC(var->svalue));
    // atol's value, kept within the field's 32 bits.
    long value = strtol(var->svalue, nullptr, 10);
    // On a 64-bit long, "99999999999" gives INT32_MAX; where long has 32 bits these tests never
    // fire and strtol's own saturation applies.
    var->ivalue = static_cast<int32_t>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
}

// Linear search by hash alone, so two names with the same ElfHash resolve to the earlier record.
// Callers hold g_lock.
cvar_s* FindVarLocked(uint32_t hash)
{
    for (auto& var : g_vars)
    {
        if (var->hash == hash)
            return var.get();
    }
    return nullptr;
}

// As FindVarLocked: the first record with the hash wins, and g_lock must be held.
con_cmd_s* FindCommandLocked(uint32_t hash)
{
    for (auto& command : g_commands)
    {
        if (command->hash == hash)
            return command.get();
    }
    return nullptr;
}

// Reads one blank-separated word of vars.cfg, as "%s" would, keeping at most MAX_SAVED_WORD bytes of it.
bool ReadWord(FILE* file, std::string& word)
{
    int c;
    do
        c = getc(file);
    while (c != EOF && isspace(c));
    // Only white space was left, so a name with no value after it ends the read loop in
    // ConLoadVarsCfg.
    if (c == EOF)
        return false;

    word.clear();
    for (; c != EOF && !isspace(c); c = getc(file))
    {
        // One byte beyond the field tells the bounded copy where a UTF-8 sequence would be split.
        if (word.size() <= MAX_SAVED_WORD)
            word.push_back(static_cast<char>(c));
    }
    // Here the word is exactly 256 bytes long; the bounded copy keeps at most 255 of them.
    if (word.size() > MAX_SAVED_WORD)
    {
        char field[MAX_SAVED_WORD + 1];
        QTE_BoundedCopy(field, sizeof(field), word.c_str());
        word = field;
        QTE_Printf("ConLoadVarsCfg(): слишком длинное слово в vars.cfg обрезано до %zu байт: %s",
                   MAX_SAVED_WORD, field);
    }
    return true;
}

// vars.cfg is text of names and values: a control byte other than white space is damage.
bool HoldsControlBytes(FILE* file)
{
    // Reads to the end of the file; the caller rewinds before parsing.
    for (int c = getc(file); c != EOF; c = getc(file))
    {
        // Tab, newline and carriage return count as space and pass, as do bytes from 0x80 up; DEL
        // is damage.
        if ((c < 0x20 && !isspace(c)) || c == 0x7F)
            return true;
    }
    return false;
}

// Splits the line into NUL-separated words in the argument buffer. Every blank ends a word, so two
// blanks in a row make an empty word; tabs belong to words.
void SplitIntoArguments(const char* line)
{
    size_t length = strlen(line);
    if (g_arguments.size() < length + 1)
        g_arguments.resize(length + 1);
    // The whole buffer is zeroed, bytes left by an earlier, longer line included, so the last word
    // is terminated for ConArgv. For "a  b": words "a", "" and "b", count 3. An empty line gives
    // one empty word.
    std::fill(g_arguments.begin(), g_arguments.end(), '\0');
    memcpy(g_arguments.data(), line, length);
    g_wordCount = 1;
    for (size_t i = 0; i < length; ++i)
    {
        if (g_arguments[i] == ' ')
        {
            g_arguments[i] = '\0';
            ++g_wordCount;
        }
    }
}
} // namespace

// Every earlier record is destroyed here, before vars.cfg is read again.
void ConInit()
{
    {
        std::lock_guard<std::mutex> lock(g_lock);
        g_vars.clear();
        g_commands.clear();
    }
    // A fresh 1024-byte buffer of zeros, whatever size the last line had grown it to.
    g_arguments.assign(INITIAL_ARGUMENT_BUFFER_SIZE, '\0');
    g_wordCount = 0;
    g_lastLine.clear();
    ConLoadVarsCfg();
}

void ConLoadVarsCfg()
{
    std::vector<cfgvars_s> saved;
    // A missing file leaves the list empty, and the earlier saved values are still replaced.
    if (FILE* file = QTE_OpenAppFile("vars.cfg", "rb"))
    {
        // Damage is reported and reading goes on; rewind returns to the start after the scan.
        if (HoldsControlBytes(file))
            QTE_KeepDamagedSettingsFile("vars.cfg");
        rewind(file);
        std::string name;
        std::string value;
        // Words are taken in pairs; an odd word at the end is dropped.
        while (ReadWord(file, name) && ReadWord(file, value))
        {
            cfgvars_s entry = {};
            entry.hash = ElfHash(name.c_str());
            // ReadWord keeps at most 255 bytes, so the value and its zero fit the field.
            memcpy(entry.value, value.c_str(), value.size() + 1);
            saved.push_back(entry);
        }
        fclose(file);
    }
    // The file is parsed without the lock, then swapped in under it.
    std::lock_guard<std::mutex> lock(g_lock);
    g_savedValues = std::move(saved);
}

void ConSaveVarsCfg()
{
    std::lock_guard<std::mutex> lock(g_lock);
    // With no variable registered vars.cfg is left as it is. Saved values whose variable never
    // registered are not written, so a save drops them.
    if (g_vars.empty())
        return;
    // Commit is reached even when the file could not be opened, and its failure is what gets
    // reported.
    QTE_AppFileWriter writer("vars.cfg");
    if (writer.file())
    {
        for (const auto& var : g_vars)
            fprintf(writer.file(), "%s %s\n", var->name, var->svalue);
    }
    if (!writer.Commit())
        QTE_Printf("ConSaveVarsCfg(): невозможно записать %s", QTE_AppFilePath("vars.cfg").c_str());
}

void ConShutdown()
{
    // Saving needs g_vars, so it comes before the lists are cleared.
    ConSaveVarsCfg();
    std::lock_guard<std::mutex> lock(g_lock);
    g_vars.clear();
    g_commands.clear();
    g_savedValues.clear();
    // Swapping with an empty vector frees the memory; the last line is kept.
    std::vector<char>().swap(g_arguments);
    g_wordCount = 0;
}

// Name and hash are made outside the lock; a duplicate keeps its old description and value, and
// the new ones are ignored.
cvar_s* ConRegisterVar(const char* name, const char* description, const char* defaultText)
{
    auto var = std::make_unique<cvar_s>();
    CopyField(var->name, sizeof(var->name), name, "ConRegisterVar");
    var->hash = ElfHash(var->name);

    std::lock_guard<std::mutex> lock(g_lock);
    if (cvar_s* existing = FindVarLocked(var->hash))
        return existing;
    CopyField(var->description, sizeof(var->description), description, "ConRegisterVar");
    const char* value = defaultText;
    // The first saved entry with the hash wins over defaultText.
    for (const cfgvars_s& saved : g_savedValues)
    {
        if (saved.hash == var->hash)
        {
            value = saved.value;
            break;
        }
    }
    // A null default becomes an empty text through CopyField.
    SetValue(var.get(), value, "ConRegisterVar");
    g_vars.push_back(std::move(var));
    return g_vars.back().get();
}

// Same rule as ConRegisterVar: a name hash already registered returns that record, and the new
// description and function are ignored.
con_cmd_s* ConRegisterCommand(const char* name, const char* description, void (*function)())
{
    auto command = std::make_unique<con_cmd_s>();
    CopyField(command->name, sizeof(command->name), name, "ConRegisterCommand");
    command->hash = ElfHash(command->name);

    std::lock_guard<std::mutex> lock(g_lock);
    if (con_cmd_s* existing = FindCommandLocked(command->hash))
        return existing;
    CopyField(command->description, sizeof(command->description), description, "ConRegisterCommand");
    // A null function is allowed; ConExecuteLine then only prepares the GL context.
    command->function = function;
    g_commands.push_back(std::move(command));
    return g_commands.back().get();
}

const char* ConArgv(int n)
{
    if (n < 0 || n >= g_wordCount)
        return "";
    // Steps over n zero-terminated words from the start, so each call costs time in the line's
    // length.
    const char* word = g_arguments.data();
    for (int i = 0; i < n; ++i)
        word += strlen(word) + 1;
    return word;
}

void ConExecuteLine(const char* line)
{
    g_lastLine = line;
    SplitIntoArguments(line);
    // An empty line hashes the empty first word.
    uint32_t hash = ElfHash(ConArgv(0));

    con_cmd_s* command = nullptr;
    void (*function)() = nullptr;
    {
        // The function pointer is copied under the lock and called after its release.
        std::lock_guard<std::mutex> lock(g_lock);
        command = FindCommandLocked(hash);
        if (command)
            function = command->function;
    }
    if (command)
    {
        // Prepared for every command found, even one with no function.
        qe_gl_prepare_context();
        if (function)
            function();
        return;
    }

    cvar_s* var = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        var = FindVarLocked(hash);
        // Only the second word counts: "name a b" sets "a". "name  5" has an empty second word, so
        // it shows the value instead of setting it.
        if (var && ConArgv(1)[0])
            SetValue(var, ConArgv(1), "ConExecuteLine");
    }
    if (!var)
    {
        ConPrintf("Неизвестная команда \"%s\"!\n", ConArgv(0));
        return;
    }
    // The callback runs only after a set, outside the lock.
    if (!ConArgv(1)[0])
        ConPrintf("%s = %s", var->name, var->svalue);
    else if (var->onChange)
        var->onChange(var);
}

std::string ConLastLine()
{
    return g_lastLine;
}

void ConCmdHelp()
{
    std::lock_guard<std::mutex> lock(g_lock);
    ConPrintf("%s", "");
    ConPrintf("=====\t\tДоступные консольные переменные\t\t=====");
    for (const auto& var : g_vars)
        ConPrintf("%s\t=\t%s\t%s", var->name, var->svalue, var->description);
    ConPrintf("%s", "");
    ConPrintf("=====\t\tДоступные консольные команды\t\t=====");
    for (const auto& command : g_commands)
        ConPrintf("%s\t\t\t%s", command->name, command->description);
    ConPrintf("%s", "");
}

std::vector<ConCompletion> ConFindCompletions(const char* typed)
{
    std::vector<ConCompletion> found;
    std::lock_guard<std::mutex> lock(g_lock);
    for (const auto& var : g_vars)
    {
        // strstr is case-sensitive, and an empty typed text matches every name.
        if (strstr(var->name, typed))
            found.push_back({std::string(var->name) + " = " + var->svalue, var->name});
    }
    for (const auto& command : g_commands)
    {
        if (strstr(command->name, typed))
            found.push_back({command->name, command->name});
    }
    return found;
}
