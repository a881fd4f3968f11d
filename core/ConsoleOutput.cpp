#include "core/ConsoleOutput.h"

#include "core/AppFiles.h"
#include "core/ConsolePane.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace
{
// One lock orders the file append and the pane updates of every line, from whatever thread.
std::mutex g_outputLock;
QTE_ConsolePane* g_consoleWindowPane = nullptr;
QTE_ConsolePane* g_mainPane = nullptr;

char g_fatalMessage[QTE_LINE_BUFFER_SIZE];

// Each thread formats into a line buffer of its own, so concurrent callers never share one.
thread_local char t_lineBuffer[QTE_LINE_BUFFER_SIZE];
// The lines kept for the thread's caller, when one asked.
thread_local QTE_PrintedLines* t_printedLines = nullptr;

void FormatInto(char* buffer, const char* format, va_list args)
{
    // vsnprintf cuts an over-long line at the buffer's end and always terminates it.
    if (vsnprintf(buffer, QTE_LINE_BUFFER_SIZE, format, args) < 0)
        buffer[0] = '\0';
}

// The steps every line shares: conlog.txt, then the console window's pane; the main window's pane
// too when asked. Called with the output lock held.
void WriteLineLocked(const char* line, bool toMainPane)
{
    if (FILE* log = QTE_OpenAppFile("conlog.txt", "a"))
    {
        fprintf(log, "%s\n", line);
        fclose(log);
    }
    if (g_consoleWindowPane)
        g_consoleWindowPane->AppendLine(line);
    if (toMainPane && g_mainPane)
        g_mainPane->AppendLine(line);
}
} // namespace

void QTE_SetConsoleWindowPane(QTE_ConsolePane* pane)
{
    std::lock_guard<std::mutex> lock(g_outputLock);
    g_consoleWindowPane = pane;
}

void QTE_SetMainConsolePane(QTE_ConsolePane* pane)
{
    std::lock_guard<std::mutex> lock(g_outputLock);
    g_mainPane = pane;
}

void QTE_Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    QTE_VPrintf(format, args);
    va_end(args);
}

void QTE_VPrintf(const char* format, va_list args)
{
    FormatInto(t_lineBuffer, format, args);
    if (t_printedLines)
        t_printedLines->Add(t_lineBuffer);
    std::lock_guard<std::mutex> lock(g_outputLock);
    WriteLineLocked(t_lineBuffer, true);
}

void ConPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatInto(t_lineBuffer, format, args);
    va_end(args);

    std::lock_guard<std::mutex> lock(g_outputLock);
    WriteLineLocked(t_lineBuffer, false);
}

void QTE_FatalError(const char* format, ...)
{
    {
        std::lock_guard<std::mutex> lock(g_outputLock);
        va_list args;
        va_start(args, format);
        FormatInto(g_fatalMessage, format, args);
        va_end(args);
        WriteLineLocked(g_fatalMessage, false);
    }
    // The ordinary exit, so that the exit handler shows the held message.
    exit(QTE_FATAL_EXIT_CODE);
}

const char* QTE_GetFatalMessage()
{
    return g_fatalMessage;
}

QTE_PrintedLines::QTE_PrintedLines() : m_pOuter(t_printedLines)
{
    t_printedLines = this;
}

QTE_PrintedLines::~QTE_PrintedLines()
{
    t_printedLines = m_pOuter;
}

void QTE_PrintedLines::Add(const char* line)
{
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    m_Lines.push_back(std::move(text));
}
