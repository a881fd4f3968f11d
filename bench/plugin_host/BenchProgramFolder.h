#pragma once

#include <string>

// A temporary program folder with an empty plugins/ folder, made the program folder for the
// benchmark's lifetime; the old program folder comes back and the temporary one is removed afterwards.
class BenchProgramFolder
{
public:
    BenchProgramFolder();
    ~BenchProgramFolder();
    BenchProgramFolder(const BenchProgramFolder&) = delete;
    BenchProgramFolder& operator=(const BenchProgramFolder&) = delete;

    // False when the temporary folder could not be made; nothing else was changed then.
    bool IsMade() const { return !m_Path.empty(); }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
    std::string m_Previous;
};
