#pragma once

#include <string>
#include <vector>

class EditorProgramFolder;

// One start of the driven editor (tests/driven) and what it left.
struct DrivenRun
{
    // The editor's exit code; -1 when a signal ended it or it had to be stopped.
    int status = -1;
    std::string report;
    // The report's lines of failed checks and of the step it could not finish, one per line.
    std::string failures;
    // Its facts as it noted them ("brush ...", "recent ..."), in order.
    std::vector<std::string> notes;
    // It got through every step of the scenario.
    bool finished = false;
};

// What runs on the editor's X display beside it.
enum class DrivenDesktop
{
    // Debian's openbox, as on a user's desktop; a run whose manager could not start fails.
    WindowManager,
    // Nothing: the scenario brings a window manager of its own.
    Bare
};

// Starts the editor of the program folder with the scenario and the arguments on an X display of its own,
// whose screen has that colour depth, and waits for its end. An editor that never ends is stopped after some
// minutes, which it never needs.
DrivenRun RunDrivenEditor(const EditorProgramFolder& program, const std::string& scenario,
                          const std::vector<std::string>& arguments = {},
                          DrivenDesktop desktop = DrivenDesktop::WindowManager, int screenDepth = 24);

// The notes of the run that begin with the text, in order.
std::vector<std::string> NotesStartingWith(const DrivenRun& run, const std::string& start);
// Checks that the run got through every step, with no failed check, and the editor ended with code 0.
void ExpectFinishedCleanly(const DrivenRun& run);
