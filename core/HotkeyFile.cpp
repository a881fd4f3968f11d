/*
 * Reads and writes the hotkey tree's chords in editor.cfg. Loading parses the file into config
 * sections and finds the section named like the tree's root. It then walks sections and nodes
 * together, reading each matching command's comma-separated codes into its chord and applying it.
 * Saving renders the whole tree as text, with groups as nested braced blocks indented by tabs, and
 * writes it in one piece.
 */
#include "core/HotkeyFile.h"

#include "core/AppFiles.h"
#include "core/ConsoleOutput.h"
#include "core/HotkeyTree.h"
#include "engine/ConfigFileCallbacks.h"
#include "engine/ConfigSection.h"
#include "engine/Tokenizer.h"

#include <cstdlib>

namespace
{
// A code in editor.cfg is at most this many characters long.
constexpr size_t MAX_CODE_TEXT = 31;

// A code as one byte: the decimal number the text starts with, its low 8 bits.
uint8_t CodeValue(const char* text, size_t length)
{
    // strtol stops at the first non-digit and gives 0 for text with no number; "300" becomes 300 &
    // 0xFF = 44.
    return static_cast<uint8_t>(strtol(std::string(text, length).c_str(), nullptr, 10) & 0xFF);
}

void ReadChord(qteHotkeyDescriptor_s* command, const char* value)
{
    command->m_nChordLength = 0;
    bool full = false;
    const char* code = value;
    // For example, "17,84" gives the codes 17 and 84, and an empty piece, as in "17,,84", adds
    // nothing.
    while (*code)
    {
        const char* end = code;
        while (*end && *end != ',')
            ++end;
        size_t length = static_cast<size_t>(end - code);
        // This check comes before the full test, so an overlong code anywhere, even after the
        // chord is full, leaves the command with no keys.
        if (length > MAX_CODE_TEXT)
        {
            QTE_Printf(
                "QTE_RecursiveParseHotKeyTree(): слишком длинный код клавиши для комманды %s, игнорирую",
                command->m_szName);
            command->m_nChordLength = 0;
            return;
        }
        // Once a code is refused, the rest are still checked for length but no longer appended,
        // and the message is printed only once.
        if (length > 0 && !full && !QTE_AppendHotkeyCode(command, CodeValue(code, length)))
        {
            QTE_Printf("QTE_RecursiveParseHotKeyTree(): больше %d клавиш в комманде %s, лишние игнорирую",
                       MAX_HOTKEY_CHORD, command->m_szName);
            full = true;
        }
        // Steps past the comma, or stays on the terminating zero, which ends the loop.
        code = *end ? end + 1 : end;
    }
}

void WriteNode(std::string& out, const qteHotkeyDescriptor_s* group, int depth)
{
    const std::string indent(depth, '\t');
    // Each level adds one tab: a group Tools at depth 1 writes a tab, Tools and a newline, then a
    // tab and an opening brace.
    out += indent + group->m_szName + "\n" + indent + "{\n";
    for (const qteHotkeyDescriptor_s* child : group->m_pChilds)
    {
        if (child->m_nFlags & HOTKEY_GROUP)
        {
            WriteNode(out, child, depth + 1);
            continue;
        }
        out += indent + "\t" + (child->m_szName[0] ? child->m_szName : "(null)") + "\t = \t\"";
        // An empty chord is written as the single code 0.
        if (child->m_nChordLength <= 0)
            out += "0";
        for (int i = 0; i < child->m_nChordLength; ++i)
        {
            out += std::to_string(child->m_Chord[i]);
            if (i + 1 < child->m_nChordLength)
                out += ",";
        }
        out += "\";\n";
    }
    out += indent + "}\n";
}
} // namespace

void QTE_RegisterMenuHotkeys(QTE_MenuNode* mainMenu)
{
    if (qteHotkeyDescriptor_s* menuCommands = QTE_GetMenuCommandsNode())
        QTE_ImportMenuHotkeys(mainMenu, menuCommands);
    QTE_LoadHotkeyManagerKeys();
}

void QTE_LoadHotkeyManagerKeys()
{
    // The file is opened only to see that it is there; the tokenizer reads it again by name.
    FILE* file = QTE_OpenAppFile("editor.cfg", "r");
    if (!file)
        return;
    fclose(file);
    qteHotkeyDescriptor_s* root = QTE_GetHotkeyTreeRoot();
    if (!root)
        return;

    Tokenizer tokenizer("editor.cfg", &g_ConfigFileCallbacks);
    std::unique_ptr<CConfigSection> config = ParseConfigSections(tokenizer);
    // Everything outside the section named like the root, such as the option sections, is ignored.
    const CConfigSection* section = config->FindSection(root->m_szName);
    if (!section)
    {
        QTE_Printf("QTE_LoadHotkeyManagerKeys(): отсутсвует дерево горячих клавиш, возможно кривой файл "
                   "конфигураци");
        return;
    }
    QTE_RecursiveParseHotKeyTree(section, root);
}

void QTE_RecursiveParseHotKeyTree(const CConfigSection* section, qteHotkeyDescriptor_s* node)
{
    for (const CConfigSection* subsection : section->Subsections())
    {
        // A subsection with no matching node below this one is skipped together with everything in
        // it.
        if (qteHotkeyDescriptor_s* group = QTE_FindHotkeyNode(subsection->Name(), node))
            QTE_RecursiveParseHotKeyTree(subsection, group);
    }
    for (const CConfigToken* token : section->Tokens())
    {
        qteHotkeyDescriptor_s* command = QTE_FindHotkeyNode(token->Name(), node);
        // A key that names a group, or no node below this one, is passed over and its chord is not
        // read.
        if (!command || (command->m_nFlags & HOTKEY_GROUP))
            continue;
        ReadChord(command, token->Value());
        // Runs after every read, including one that left the chord empty.
        QTE_ApplyHotkeyChord(command);
    }
}

void QTE_WriteHotkeyTree(std::string& out)
{
    const qteHotkeyDescriptor_s* root = QTE_GetHotkeyTreeRoot();
    if (!root)
        return;
    out += "// Соответсвующие кодам имена клавиш можно посмотреть набрав в консоли key_names\n"
           "// при смене состояния клавиш оно запоминается, команда вызывается если все указаные в комманде\n"
           "// клавиши на момент смены состояния клавиш находяться в состоянии \"нажато\" \n";
    WriteNode(out, root, 0);
}

void QTE_SaveHotkeys(FILE* file)
{
    if (!QTE_GetHotkeyTreeRoot())
        return;
    std::string text;
    QTE_WriteHotkeyTree(text);
    fwrite(text.data(), 1, text.size(), file);
}
