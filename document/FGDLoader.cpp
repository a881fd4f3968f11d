/*
 * Reads game class definitions from the FGD files named in the game configuration into class
 * descriptors. Parse stacks every openable file on one tokenizer. ReadClasses then reads each
 * "@Kind" entry: ReadClassHeader takes the header functions, then the name, description and
 * property block, and ParseProps and ParseList read the properties. Each finished class has all
 * its flag properties merged into one spawnflags property before it is appended to m_Classes,
 * which is sorted at the end. The tokenizer and the current class exist only during Parse, and a
 * base class can be found only among classes read before it. A syntax error is reported with its
 * file and line and ends the whole read, but classes already read are kept.
 */
#include "document/FGDLoader.h"

#include "core/AppFiles.h"
#include "core/ConsoleOutput.h"
#include "core/DiskDataProvider.h"
#include "core/GameFilePath.h"
#include "core/common/BoundedCopy.h"
#include "core/common/CLocaleNumbers.h"
#include "core/common/ElfHash.h"
#include "core/common/PathFunctions.h"
#include "document/ClassDescriptors.h"
#include "document/DocLoaderThread.h"
#include "document/Document.h"
#include "document/GameConfig.h"
#include "document/PluginServices.h"
#include "document/WorldLimits.h"
#include "engine/Tokenizer.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The tokenizer opens and closes sources through the two functions below and prints its messages
// to the console.
const tk_callbacks_s FGD_CALLBACKS = {FgdOpenFile, FgdCloseFile, QTE_Printf};

// Header-function arguments hold up to 259 characters.
constexpr size_t ARGUMENT_CAPACITY = 260;

std::string ResolveFgdPath(const char* name)
{
    // An absolute name is looked up as given; a relative name is taken from the application
    // directory. Both go through QTE_FindGameFilePath.
    if (name[0] == '/')
        return QTE_FindGameFilePath(name);
    return QTE_FindGameFilePath((QTE_GetAppDirectory() + "/" + name).c_str());
}

bool CanOpen(const char* name)
{
    std::string path = ResolveFgdPath(name);
    struct stat info;
    // Only a regular file that can be read counts as openable.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), R_OK) == 0;
}

void ReportCut(int line, const char* text, size_t capacity)
{
    // The message shows the first 48 characters of the cut text.
    char start[49];
    QTE_BoundedCopy(start, sizeof(start), text);
    QTE_Printf("QTE_FGDLoader(): строка %d: текст \"%s...\" длиннее %zu байт и обрезан", line, start,
               capacity - 1);
}

// A decimal integer at the start of the text (after blanks, with a sign); 0 when there is none.
int32_t DecimalNumber(const char* text)
{
    // strtol gives 0 when there are no digits. Values beyond 32 bits are clamped, so "5000000000"
    // becomes INT32_MAX where long is 64 bits.
    long value = strtol(text, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

bool IsHeaderFunction(const char* word)
{
    // Names compare without case; header functions not in this list are passed over token by
    // token.
    for (const char* name : {"base", "color", "size", "iconsprite", "model", "studio"})
    {
        if (strcasecmp(word, name) == 0)
            return true;
    }
    return false;
}

float Number(const std::string& text)
{
    return static_cast<float>(QTE_AtofC(text.c_str()));
}
} // namespace

script_buffer_s* FgdOpenFile(const char* name)
{
    std::string path = ResolveFgdPath(name);
    int32_t size = 0;
    char* text = QTE_ReadDiskFile(path.c_str(), &size);
    // A file that cannot be read gives null, and no record is made.
    if (!text)
        return nullptr;
    // calloc zeroes every field not set below. If the record cannot be allocated, the file text is
    // freed before bad_alloc is thrown.
    auto* source = static_cast<script_buffer_s*>(calloc(1, sizeof(script_buffer_s)));
    if (!source)
    {
        free(text);
        throw std::bad_alloc();
    }
    source->start = text;
    source->cursor = text;
    // end points one past the last byte of the text.
    source->end = text + size;
    // Lines count from 1, as SyntaxError reports them.
    source->line = 1;
    QTE_BoundedCopy(source->name, sizeof(source->name), name);
    return source;
}

void FgdCloseFile(script_buffer_s* source)
{
    if (!source)
        return;
    // The file text and the record are both freed, as FgdOpenFile allocated them.
    free(source->start);
    free(source);
}

QTE_FGDLoader::QTE_FGDLoader(QTE_Document* document) : QTE_GameClassesLoader(document)
{
    Parse(document->m_pGameConfig);
}

QTE_FGDLoader::QTE_FGDLoader(const qte_game_cfg_s* config) : QTE_GameClassesLoader(config)
{
    Parse(config);
}

void QTE_FGDLoader::Parse(const qte_game_cfg_s* config)
{
    // With no configuration, or no FGD files listed in it, the loader holds no classes.
    if (!config || config->m_iFGDCount <= 0)
        return;
    // A file the tokenizer cannot open would stop its whole source stack, dropping every file listed
    // before it: such files are left out here, with a word.
    std::vector<const char*> files;
    for (int32_t i = 0; i < config->m_iFGDCount; ++i)
    {
        const char* name = config->m_pszFGDFiles[i];
        if (CanOpen(name))
            files.push_back(name);
        else
            QTE_Printf("QTE_FGDLoader(): не могу открыть FGD файл %s, пропускаю", name);
    }
    if (files.empty())
        return;

    // The first openable file creates the tokenizer; the others are pushed as further sources on
    // its stack.
    m_pTokenizer = new Tokenizer(files[0], &FGD_CALLBACKS);
    for (size_t i = 1; i < files.size(); ++i)
        m_pTokenizer->PushSource(files[i]);
    int offset = 0;
    int size = 0;
    // The progress range is the size the tokenizer reports for its current source.
    m_pTokenizer->SourcePosition(&offset, &size);
    QTE_RelayProgressBegin(size, "Разбираю FGD");

    // ReadClasses stops at the end of input or at the first syntax error.
    ReadClasses();
    ReportSkippedModels();

    // The tokenizer is deleted before SortClasses, which works on m_Classes alone.
    delete m_pTokenizer;
    m_pTokenizer = nullptr;
    SortClasses();
    QTE_RelayProgressEnd();
}

void QTE_FGDLoader::ReadClasses()
{
    int previousOffset = 0;
    for (;;)
    {
        int offset = 0;
        int size = 0;
        m_pTokenizer->SourcePosition(&offset, &size);
        // Progress advances by how far the offset has moved since the last class began.
        QTE_RelayProgressStep(offset - previousOffset);
        previousOffset = offset;

        // Running out of tokens between classes is the normal end of the read.
        if (!Read())
            return;
        // Every entry must start with '@'. Anything else stops the read, and the classes read so
        // far stay.
        if (Token()[0] != '@')
        {
            SyntaxError("QTE_FGDLoader(): Синтаксическая ошибка в FGD файле - ожидалось @ получено: %s",
                        Token());
            return;
        }
        if (!NextInHeader())
            return;
        int32_t kind;
        if (strcasecmp(Token(), "SolidClass") == 0)
            kind = CK_SOLID;
        else if (strcasecmp(Token(), "BaseClass") == 0)
            kind = CK_BASE;
        else if (strcasecmp(Token(), "PointClass") == 0)
            kind = CK_POINT;
        else
        {
            QTE_Printf("QTE_FGDLoader(): неизвестный класс %s, пропускаю", Token());
            // A class of unknown kind is skipped up to its closing bracket, and reading goes on
            // with the next entry.
            SkipUnknownClass();
            continue;
        }
        if (!ReadClass(kind))
            return;
    }
}

void QTE_FGDLoader::ReportSkippedModels()
{
    for (const auto& [file, count] : m_SkippedModels)
        QTE_Printf(
            "QTE_FGDLoader(): %s: у %d классов модель задана не именем файла, их модели не загружаются",
            file.c_str(), count);
    m_SkippedModels.clear();
}

bool QTE_FGDLoader::ReadClass(int32_t kind)
{
    // Reset for each class, so that a class with several unreadable model arguments is counted
    // once.
    m_bCurrentClassModelSkipped = false;
    m_pCurrentClass = new QTE_ObjectClassDescriptor;
    m_pCurrentClass->m_iKind = kind;
    if (!ReadClassHeader())
    {
        // A class whose header or block fails is discarded and never reaches m_Classes.
        delete m_pCurrentClass;
        m_pCurrentClass = nullptr;
        return false;
    }
    // Merged before the class is published. A later class that names it as a base copies the
    // merged spawnflags, and that class's own MergeFlags merges them again with its own flags.
    MergeFlags();
    m_Classes.push_back(m_pCurrentClass);
    m_pCurrentClass = nullptr;
    return true;
}

bool QTE_FGDLoader::ReadClassHeader()
{
    for (;;)
    {
        if (!NextInHeader())
            return false;
        // The header functions end at '='; the class name follows it.
        if (IsToken("="))
            break;
        // Header functions of other names are passed over token by token.
        if (IsHeaderFunction(Token()))
        {
            // The name is copied because the token changes as ParseFunc reads on.
            std::string name = Token();
            if (!ParseFunc(name.c_str()))
                return false;
        }
    }
    if (!NextInHeader())
        return false;
    CopyToken(m_pCurrentClass->m_szName, sizeof(m_pCurrentClass->m_szName));
    // The hash is what LoadBaseClassProps uses to find this class as a base later.
    m_pCurrentClass->m_uNameHash = ElfHash(m_pCurrentClass->m_szName);
    if (!NextInHeader())
        return false;
    // An optional ": description" follows the name.
    if (IsToken(":"))
    {
        if (!NextInHeader())
            return false;
        CopyToken(m_pCurrentClass->m_szDescription, sizeof(m_pCurrentClass->m_szDescription));
        if (!NextInHeader())
            return false;
        // Help texts after the description (": "address"") are passed over.
        while (IsToken(":"))
        {
            // Each further ':' is followed by exactly one token, which is skipped.
            if (!NextInHeader() || !NextInHeader())
                return false;
        }
    }
    // ParseProps starts with '[' as the current token.
    if (IsToken("["))
        return ParseProps();
    if (IsToken("@"))
    {
        // A class with no property block ends at the next '@', which is put back for ReadClasses.
        m_pTokenizer->Unget(1);
        return true;
    }
    SyntaxError("QTE_FGDLoader(): синтаксическая ошибка - ожидалось [ в описании класа");
    return false;
}

bool QTE_FGDLoader::ParseFunc(const char* name)
{
    if (!NextInHeader())
        return false;
    if (!IsToken("("))
    {
        SyntaxError("QTE_FGDLoader(): ожидалось ( получено: %s", Token());
        return false;
    }
    // base(...) takes class names. The other functions take any tokens as arguments and drop the
    // commas between them.
    bool base = strcasecmp(name, "base") == 0;
    std::vector<std::string> args;
    bool firstIsName = false;
    auto addArgument = [&]
    {
        if (args.empty())
            firstIsName = m_pTokenizer->TokenKind() != Tokenizer::Kind::Operator;
        char argument[ARGUMENT_CAPACITY];
        // An argument longer than 259 characters is cut to that length and reported.
        if (!QTE_BoundedCopy(argument, sizeof(argument), Token()))
            ReportCut(m_pTokenizer->CurrentLine(), Token(), sizeof(argument));
        args.emplace_back(argument);
    };
    for (;;)
    {
        if (!NextInHeader())
            return false;
        if (IsToken(")"))
            break;
        if (!base)
        {
            if (!IsToken(","))
                addArgument();
            continue;
        }
        // A comma where a base name is expected is an error.
        if (IsToken(","))
        {
            SyntaxError("QTE_FGDLoader(): синтаксическая ошибка - пропущен базовый класс");
            return false;
        }
        addArgument();
        // The separator after a base name is passed over unchecked.
        if (!NextInHeader())
            return false;
        if (IsToken(")"))
            break;
    }
    // The function is applied only after its closing ')', so ApplyFunc sees every argument.
    ApplyFunc(name, args, firstIsName);
    return true;
}

void QTE_FGDLoader::ApplyFunc(const char* name, const std::vector<std::string>& args, bool firstIsName)
{
    QTE_ObjectClassDescriptor* descriptor = m_pCurrentClass;
    int line = m_pTokenizer->CurrentLine();
    if (strcasecmp(name, "base") == 0)
    {
        for (const std::string& baseName : args)
            LoadBaseClassProps(baseName.c_str());
    }
    else if (strcasecmp(name, "color") == 0)
    {
        // color takes exactly three numbers on a 0 to 255 scale, stored as 0 to 1. For example,
        // color(255 128 0) gives (1, about 0.502, 0).
        if (args.size() > 3)
            QTE_Printf("QTE_FGDLoader::PareseFunc() строка %d: избыточное количество аргументов", line);
        else if (args.size() < 3)
            QTE_Printf("QTE_FGDLoader::ParseFunc() строка %d: недостаточное количество аргументов", line);
        else
            descriptor->m_vColor.Set(Number(args[0]) / 255.0f, Number(args[1]) / 255.0f,
                                     Number(args[2]) / 255.0f);
    }
    else if (strcasecmp(name, "size") == 0)
    {
        if (args.size() == 3 || args.size() == 6)
        {
            Vector mins;
            Vector maxs;
            // Three numbers give a box centred on the origin. For example, size(32 32 64) gives
            // mins (-16, -16, -32) and maxs (16, 16, 32).
            if (args.size() == 3)
            {
                maxs.Set(Number(args[0]) * 0.5f, Number(args[1]) * 0.5f, Number(args[2]) * 0.5f);
                mins.Set(-maxs.x, -maxs.y, -maxs.z);
            }
            else
            {
                mins.Set(Number(args[0]), Number(args[1]), Number(args[2]));
                maxs.Set(Number(args[3]), Number(args[4]), Number(args[5]));
            }
            // A box past every world would give its entities bounds that are not numbers.
            if (!QTE_InsideAnyWorld(mins) || !QTE_InsideAnyWorld(maxs))
            {
                QTE_Printf("QTE_FGDLoader::ParseFunc() строка %d: size за пределами мира, размер не изменён",
                           line);
                return;
            }
            descriptor->m_Box.mins = mins;
            descriptor->m_Box.maxs = maxs;
            // Only the three-number form sets dims; the six-number form leaves dims as it was.
            if (args.size() == 3)
                descriptor->m_Box.dims = 3;
        }
        else if (args.size() > 6)
            QTE_Printf("QTE_FGDLoader::ParseFunc() строка %d: избыточное количество аргументов", line);
        else
            QTE_Printf(
                "QTE_FGDLoader::ParseFunc() строка %d: size ожидает 3 или 6 чисел, получено %zu, размер не "
                "изменён",
                line, args.size());
    }
    else if (m_pRenderPlugin && !args.empty() && !firstIsName)
    {
        // Such as model({ "path": "m.mdl" }): the first token is punctuation, not a file. Some FGD files
        // write every class so: they are counted per file and named once at the end.
        if (!m_bCurrentClassModelSkipped)
        {
            m_bCurrentClassModelSkipped = true;
            auto file = std::find_if(m_SkippedModels.begin(), m_SkippedModels.end(),
                                     [&](const auto& entry) { return entry.first == m_TokenFile; });
            if (file == m_SkippedModels.end())
                file = m_SkippedModels.emplace(m_SkippedModels.end(), m_TokenFile, 0);
            ++file->second;
        }
    }
    else if (m_pRenderPlugin && !args.empty())
    {
        // iconsprite, model, studio: the file lies beside the FGD file.
        int offset = 0;
        int size = 0;
        // The directory is taken from the name of the source the tokenizer is reading, or from an
        // empty name when there is none.
        script_buffer_s* source = m_pTokenizer->SourcePosition(&offset, &size);
        char folder[sizeof(source->name)];
        qe_path_directory(source ? source->name : "", folder);
        std::string joined = std::string(folder) + "/" + args[0];
        std::vector<char> path(joined.size() + 1);
        qe_path_normalize_slashes(joined.c_str(), path.data());
        // The plugin gets both the normalised path beside the FGD file and the argument as
        // written. Its result becomes the class's model index.
        descriptor->m_iModelIndex =
            QTE_GetPluginServices().loadModel(m_pRenderPlugin, path.data(), args[0].c_str());
    }
}

void QTE_FGDLoader::LoadBaseClassProps(const char* name)
{
    // A base is found by name hash alone, taking the first match among classes already read.
    uint32_t hash = ElfHash(name);
    QTE_ObjectClassDescriptor* base = nullptr;
    for (QTE_ObjectClassDescriptor* candidate : m_Classes)
    {
        if (candidate->m_uNameHash == hash)
        {
            base = candidate;
            break;
        }
    }
    if (!base)
    {
        QTE_Printf("QTE_FGDLoader::LoadBaseClassProps() строка %d : ошибка - неизвестный базовый класс %s, "
                   "игнорирую",
                   m_pTokenizer->CurrentLine(), name);
        return;
    }
    QTE_ObjectClassDescriptor* descriptor = m_pCurrentClass;
    for (const QTE_ObjectPropertyDescriptor* property : base->m_Properties)
        descriptor->m_Properties.push_back(
            new QTE_ObjectPropertyDescriptor(*property, descriptor->m_iBasesFound));
    // Only the first base gives its box and colour. Header functions apply in order, so a size or
    // color written before base(...) is overwritten by the first base.
    if (descriptor->m_iBasesFound == 0)
    {
        descriptor->m_Box = base->m_Box;
        descriptor->m_vColor = base->m_vColor;
    }
    ++descriptor->m_iBasesFound;
}

bool QTE_FGDLoader::ParseProps()
{
    // The block's first token is read after '['; an empty block ends at once on ']'.
    if (!NextInBlock())
        return false;
    for (;;)
    {
        if (IsToken("]"))
            return true;
        // Held in a unique_ptr, so any error return frees the property.
        auto property = std::make_unique<QTE_ObjectPropertyDescriptor>();
        CopyToken(property->m_szName, sizeof(property->m_szName));
        property->m_uNameHash = ElfHash(property->m_szName);
        if (!NextInBlock())
            return false;
        if (!IsToken("("))
        {
            SyntaxError("QTE_FGDLoader::ParseProps(): Ожидалось ( , получено: %s", Token());
            return false;
        }
        if (!NextInBlock())
            return false;
        // A doubled '(' is tolerated with a warning, and the type is read from the next token.
        if (IsToken("("))
        {
            QTE_Printf(
                "QTE_FGDLoader(): предположительно опечатка на строке %d, пробую обойти, правильный разбор "
                "файла не гарантирован!",
                m_pTokenizer->CurrentLine());
            if (!NextInBlock())
                return false;
        }
        property->m_iType = QTE_PropertyTypeCode(Token());
        if (!NextInBlock())
            return false;
        if (!IsToken(")"))
        {
            SyntaxError("QTE_FGDLoader::ParseProps(): строка %d - Ожидалось ) , получено: %s",
                        m_pTokenizer->CurrentLine(), Token());
            return false;
        }
        if (!NextInBlock())
            return false;

        bool blockEnds = false;
        // A flags property has no caption; its "= [ ... ]" list follows straight after the type.
        if (property->m_iType == PT_FLAGS)
        {
            strcpy(property->m_szCaption, "Флаги");
            if (!ParseList(property.get()))
                return false;
        }
        else if (IsToken(":"))
        {
            if (!NextInBlock())
                return false;
            CopyToken(property->m_szCaption, sizeof(property->m_szCaption));
            if (!NextInBlock())
                return false;
            // A second ':' brings the default value and, optionally, a description.
            if (IsToken(":"))
            {
                if (!NextInBlock())
                    return false;
                // A description may follow the default, which may then be left out: ": 100 : "Text""
                // or ": : "Text"". The description is passed over.
                if (!IsToken(":"))
                {
                    CopyToken(property->m_szDefaultValue, sizeof(property->m_szDefaultValue));
                    if (!NextInBlock())
                        return false;
                }
                if (IsToken(":") && !SkipDescription())
                    return false;
                // A choices property's list comes after its default and any description.
                if (property->m_iType == PT_CHOICES && !ParseList(property.get()))
                    return false;
            }
            else if (IsToken("=") && !ParseList(property.get()))
                return false;
        }
        else if (IsToken("]"))
        {
            // Without a caption a property can only end its block.
            memcpy(property->m_szCaption, property->m_szName, sizeof(property->m_szCaption));
            blockEnds = true;
        }
        else
        {
            SyntaxError("QTE_FGDLoader::ParseProps(): свойство %s ожидалось : , получено: %s",
                        property->m_szName, Token());
            return false;
        }
        // Ownership passes to the class only once the property has been read whole.
        m_pCurrentClass->m_Properties.push_back(property.release());
        if (blockEnds)
            return true;
    }
}

bool QTE_FGDLoader::ParseList(QTE_ObjectPropertyDescriptor* property)
{
    // The current token is not consumed, because it is the next property's name.
    if (!IsToken("="))
    {
        // The property is kept as a string; the same token starts the next property.
        QTE_Printf(
            "QTE_FGDLoader::ParseProps(): синтаксическая ошибка в описании свойства %s - не указаны варианты "
            "выбора",
            property->m_szName);
        property->m_iType = PT_STRING;
        return true;
    }
    if (!NextInBlock())
        return false;
    if (!IsToken("["))
    {
        SyntaxError("QTE_FGDLoader::ParseProps(): ожидалось [ получено %s", Token());
        return false;
    }
    if (!NextInBlock())
        return false;
    // Collected first, so the list is allocated once at its size.
    std::vector<value_desc_s> items;
    bool flags = property->m_iType == PT_FLAGS;
    while (!IsToken("]"))
    {
        if (IsToken(":"))
        {
            SyntaxError("QTE_FGDLoader::ParseProps(): недопустимый символ : - ожидалось значение пункта");
            return false;
        }
        value_desc_s item = {};
        CopyToken(item.value, sizeof(item.value));
        // A flag's value is also kept as a number: "4" gives 4, and a non-numeric value gives 0.
        if (flags)
            item.number = DecimalNumber(item.value);
        if (!NextInBlock())
            return false;
        if (!IsToken(":"))
        {
            SyntaxError("QTE_FGDLoader::ParseProps(): свойство %s ожидалось : получен: %s",
                        property->m_szName, Token());
            return false;
        }
        if (!NextInBlock())
            return false;
        CopyToken(item.caption, sizeof(item.caption));
        if (!NextInBlock())
            return false;
        // A choice's third part is a description, passed over; a flag's is its default mark, and a
        // description may follow it.
        if (IsToken(":"))
        {
            if (!NextInBlock())
                return false;
            if (flags)
                item.isDefault = Token()[0] == '1' ? 1 : 0;
            if (!NextInBlock())
                return false;
            if (flags && IsToken(":") && !SkipDescription())
                return false;
        }
        items.push_back(item);
    }
    property->m_Choices.reserve(static_cast<uint32_t>(items.size()));
    for (const value_desc_s& item : items)
        property->m_Choices.push_back(item);
    // The token after ']' is read so that ParseProps finds the next property name or the block's
    // end.
    return NextInBlock();
}

void QTE_FGDLoader::SkipUnknownClass()
{
    const char* const endOfFile =
        "QTE_FGDLoader::SkipUnknownClass(): неожиданный конец файла, возможно у вас "
        "какая-то фигня вместо FGD файла";
    // Tokens are skipped up to the class's opening '['.
    do
    {
        if (!Read())
        {
            SyntaxError("%s", endOfFile);
            return;
        }
    } while (Token()[0] != '[');
    int depth = 0;
    for (;;)
    {
        if (!Read())
        {
            SyntaxError("%s", endOfFile);
            return;
        }
        if (IsToken("["))
            ++depth;
        else if (IsToken("]"))
        {
            // Nested brackets are counted; the ']' reached at depth 0 closes the skipped class.
            if (depth == 0)
                return;
            --depth;
        }
    }
}

void QTE_FGDLoader::MergeFlags()
{
    // The single spawnflags property, defaulting to "0", that takes the place of every flag
    // property in the class.
    auto spawnflags = std::make_unique<QTE_ObjectPropertyDescriptor>();
    strcpy(spawnflags->m_szName, "spawnflags");
    strcpy(spawnflags->m_szCaption, "spawnflags");
    strcpy(spawnflags->m_szDefaultValue, "0");
    spawnflags->m_iType = PT_FLAGS;
    spawnflags->m_uNameHash = ElfHash("spawnflags");

    MiniVector<QTE_ObjectPropertyDescriptor*>& properties = m_pCurrentClass->m_Properties;
    // The items of all flag properties are counted first, so the merged list is reserved once.
    uint32_t itemCount = 0;
    for (const QTE_ObjectPropertyDescriptor* property : properties)
    {
        if (property->m_iType == PT_FLAGS)
            itemCount += property->m_Choices.count;
    }
    spawnflags->m_Choices.reserve(itemCount);
    uint32_t kept = 0;
    for (QTE_ObjectPropertyDescriptor* property : properties)
    {
        if (property->m_iType != PT_FLAGS)
        {
            // Properties that are not flags are moved down in place, keeping their order. The flag
            // properties give up their items and are deleted.
            properties[kept++] = property;
            continue;
        }
        for (const value_desc_s& item : property->m_Choices)
            spawnflags->m_Choices.push_back(item);
        delete property;
    }
    properties.count = kept;
    // spawnflags always ends the list, even when the class has no flag items.
    properties.push_back(spawnflags.release());
}

bool QTE_FGDLoader::SkipDescription()
{
    // Called with ':' as the current token: the first read takes the description, the second takes
    // the token after it.
    return NextInBlock() && NextInBlock();
}

bool QTE_FGDLoader::Read()
{
    if (!m_pTokenizer->NextToken(true))
        return false;
    int offset = 0;
    int size = 0;
    if (const script_buffer_s* source = m_pTokenizer->SourcePosition(&offset, &size))
    {
        m_iTokenLine = source->line;
        // The file name is copied only when the token's source changes.
        if (m_TokenFile != source->name)
            m_TokenFile = source->name;
    }
    return true;
}

bool QTE_FGDLoader::NextInHeader()
{
    if (Read())
        return true;
    SyntaxError("QTE_FGDLoader(): неожиданный конец файла");
    return false;
}

bool QTE_FGDLoader::NextInBlock()
{
    if (Read())
        return true;
    SyntaxError("QTE_FGDLoader::ParseProps(): неожиданный конец файла");
    return false;
}

void QTE_FGDLoader::SyntaxError(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    va_list measure;
    // The length is measured on a copy, because vsnprintf uses up the va_list it is given.
    va_copy(measure, args);
    int length = vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // size() + 1 lets vsnprintf write its terminator at text[size()], which std::string keeps.
    vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    QTE_Printf("%s (%s, строка %d)", text.c_str(), m_TokenFile.c_str(), m_iTokenLine);
}

bool QTE_FGDLoader::IsToken(const char* text) const
{
    return strcmp(Token(), text) == 0;
}

const char* QTE_FGDLoader::Token() const
{
    const char* token = m_pTokenizer->Token();
    // A null token reads as an empty string, so comparisons and copies never see null.
    return token ? token : "";
}

void QTE_FGDLoader::CopyToken(char* out, size_t capacity) const
{
    // Text longer than the field is cut and reported with the current line.
    if (!QTE_BoundedCopy(out, capacity, Token()))
        ReportCut(m_pTokenizer->CurrentLine(), Token(), capacity);
}
