#pragma once

#include <functional>
#include <optional>
#include <sys/types.h>
#include <vector>

// The programs one script run started (os.execute, io.popen), each through the shell as the leader of a
// process group of its own, so that a stop ends the program and whatever it left running in its group.
// The leader is held by a process descriptor too, which reaches it wherever it has gone (a program may
// move itself into another group) and tells when it has ended. A group is only ever signalled while its
// leader is the editor's unreaped child: a leader that ended stays a zombie while others remain in its
// group, so that its number, which is the group's, cannot be given to an unrelated program; once the group
// is found empty the leader is reaped and the group is forgotten.
class QTE_ScriptPrograms
{
public:
    QTE_ScriptPrograms() = default;
    // Ends every group still held.
    ~QTE_ScriptPrograms();
    QTE_ScriptPrograms(const QTE_ScriptPrograms&) = delete;
    QTE_ScriptPrograms& operator=(const QTE_ScriptPrograms&) = delete;

    // Runs the command through the shell with the given standard input and output (-1 keeps the
    // editor's); its leader's number, or -1 with errno when it did not start.
    pid_t Start(const char* command, int input, int output);
    // Waits for the program's leader to end: waitReadable waits on the descriptor given, readable once the
    // leader has ended, and answers false for a stop. The leader's wait status, or nothing after a stop
    // (the program is left running, held).
    std::optional<int> Wait(pid_t leader, const std::function<bool(int descriptor)>& waitReadable);
    // Ends the program and its group now and reaps its leader; nothing when the program is no longer held.
    void End(pid_t leader);
    // At a run's end: after a stop every group still held is ended; the leaders that ended are reaped.
    // Programs still running without a stop (a pipe the script left open) stay held.
    void EndRun(bool stopped);
    // Whether the program is held: started and its group not yet forgotten.
    bool Holds(pid_t leader) const;

private:
    struct Program
    {
        pid_t leader;
        // The leader's process descriptor.
        int handle;
        bool ended;
    };
    using Held = std::vector<Program>::iterator;

    // Ends the programs from the first given on and forgets them.
    void EndFrom(Held first);
    // Reaps the leaders that ended whose groups hold no one else.
    void ForgetEmptyGroups();

    std::vector<Program> m_Programs;
};
