// The browsers' folder tree from a game's list of 20,000 files in 200 folders (two levels deep): the
// nodes built from the flat paths, and those nodes shown as the tree control's items.

#include "bench/support/OffscreenApplication.h"
#include "ui/FSNode.h"
#include "ui/FSTreeView.h"

#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr int FILES = 20000;
constexpr int FOLDERS = 200;

std::vector<std::string> GamePaths()
{
    std::vector<std::string> paths;
    paths.reserve(FILES);
    char path[260];
    for (int i = 0; i < FILES; ++i)
    {
        const int folder = i % FOLDERS;
        // Twenty top folders of ten sub-folders each, with both separators as game lists mix them.
        snprintf(path, sizeof(path), "models%c%02d_group/sub_%d/model_%05d.mdl", i % 2 ? '/' : '\\',
                 folder / 10, folder % 10, i);
        paths.emplace_back(path);
    }
    return paths;
}

void BM_FolderTreeBuilt(benchmark::State& state)
{
    // In the editor's process, whose heap the application has already grown.
    EnsureOffscreenApplication();
    const std::vector<std::string> paths = GamePaths();
    for (auto _ : state)
    {
        QTE_FSNode root("root:");
        for (const std::string& path : paths)
            root.AddPath(path.c_str(), path.c_str());
        benchmark::DoNotOptimize(root.children.data());
    }
}
BENCHMARK(BM_FolderTreeBuilt)->Unit(benchmark::kMillisecond);

void BM_FolderTreeBuiltAndShown(benchmark::State& state)
{
    EnsureOffscreenApplication();
    const std::vector<std::string> paths = GamePaths();
    QTreeWidget tree;
    for (auto _ : state)
    {
        QTE_FSNode root("root:");
        for (const std::string& path : paths)
            root.AddPath(path.c_str(), path.c_str());
        QTE_ShowFSTree(&tree, root);
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
}
BENCHMARK(BM_FolderTreeBuiltAndShown)->Unit(benchmark::kMillisecond);
} // namespace
