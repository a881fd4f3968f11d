/*
 * Puts the scripted program in place of a program folder's editor and runs it to the end. The run
 * points XDG_DATA_HOME at the given user data folder and QTE_SCRIPT_REPORT at a file in the
 * program folder, whose lines become the run's report.
 */
#include "tests/ui/ScriptedEditorRun.h"
#include "BuildPaths.h"

#include "tests/ui/ChildProcess.h"

#include <filesystem>
#include <fstream>

void UseScriptedEditor(const ProgramFolder& program)
{
    std::filesystem::copy_file(SCRIPTED_EDITOR, program.editor(),
                               std::filesystem::copy_options::overwrite_existing);
}

ScriptedRun RunScriptedEditor(const ProgramFolder& program, const std::string& userData,
                              const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment)
{
    const std::string reportPath = program.file("script_report.txt");
    // Removed first so a report left by an earlier run is never read as this one's; if the program
    // writes none, the stream fails to open and the report stays empty.
    std::filesystem::remove(reportPath);
    std::vector<std::string> argv{program.editor()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> entries{"XDG_DATA_HOME=" + userData, "QTE_SCRIPT_REPORT=" + reportPath};
    entries.insert(entries.end(), environment.begin(), environment.end());

    ScriptedRun run;
    run.status = ExitStatusOf(StartWithInput(argv, entries, ""));
    std::ifstream report(reportPath);
    for (std::string line; std::getline(report, line);)
        run.report.push_back(line);
    return run;
}
