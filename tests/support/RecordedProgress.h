#pragma once

#include <functional>
#include <string>
#include <vector>

class QTE_DocLoaderThread;

// The progress window as lines ("caption total", "step n", "end", "close"), installed while it lives. Made on
// the GUI thread; a report that runs on any other thread is marked "off-thread ".
class RecordedProgress
{
public:
    RecordedProgress();
    ~RecordedProgress();
    RecordedProgress(const RecordedProgress&) = delete;
    RecordedProgress& operator=(const RecordedProgress&) = delete;

    std::vector<std::string>& Lines();

    // Two other threads each report 50 begins ("first" with 1, "second" with 2), each followed by a
    // step of minus its total, then an end, through the loader's relay; `runGuiUntil` runs the GUI
    // thread's calls until its condition holds. Then checks that both reporters' lines arrived, each
    // reporter's in its own order with its own arguments, and on the GUI thread.
    void ExpectTwoReportersInOrder(QTE_DocLoaderThread& loader,
                                   const std::function<bool(const std::function<bool()>&)>& runGuiUntil);
};
