/*
 * Reads files whole in binary mode; a source file's path is joined below the build's configured
 * source folder.
 */
#include "tests/support/FileContents.h"
#include "BuildPaths.h"

#include <fstream>
#include <sstream>

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string ReadSourceFile(const std::string& relativePath)
{
    return ReadWholeFile(std::string(QTE_SOURCE_DIR) + "/" + relativePath);
}
