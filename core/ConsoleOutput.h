#pragma once

#include <cstdarg>
#include <string>
#include <vector>

// Size of each line buffer and of the fatal-message buffer; a longer line is cut.
constexpr int QTE_LINE_BUFFER_SIZE = 32768;

// The general printer: conlog.txt, the console window's pane and the main window's pane.
void QTE_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same with the arguments already taken, for callers that are variadic themselves.
void QTE_VPrintf(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
// The console's own printer: conlog.txt and the console window's pane.
void ConPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Logs the message, holds it for the exit handler and ends the process with exit code 666.
[[noreturn]] void QTE_FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The held fatal message; its first byte is zero while no fatal error has happened.
const char* QTE_GetFatalMessage();

constexpr int QTE_FATAL_EXIT_CODE = 666;

// Keeps the lines that QTE_Printf prints on the thread that made it while it lives, besides printing
// them, for a caller that shows a user what went wrong. Made and destroyed on one thread; the innermost
// one keeps the lines.
class QTE_PrintedLines
{
public:
    QTE_PrintedLines();
    ~QTE_PrintedLines();
    QTE_PrintedLines(const QTE_PrintedLines&) = delete;
    QTE_PrintedLines& operator=(const QTE_PrintedLines&) = delete;

    // In print order, each without its line end.
    const std::vector<std::string>& Lines() const { return m_Lines; }
    void Add(const char* line);

private:
    std::vector<std::string> m_Lines;
    QTE_PrintedLines* m_pOuter;
};
