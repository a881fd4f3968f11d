#include "tests/support/ProcessEnded.h"

#include "tests/support/FileContents.h"

bool ProcessEnded(const std::string& pidText)
{
    const std::string stat = ReadWholeFile("/proc/" + std::to_string(std::stoi(pidText)) + "/stat");
    // The name in parentheses may hold anything; the state follows it.
    const size_t name = stat.rfind(')');
    return name == std::string::npos || stat.compare(name + 2, 1, "Z") == 0;
}
