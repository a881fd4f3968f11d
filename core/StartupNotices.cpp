/*
 * Collects startup notices under one mutex; taking swaps out the whole list, so each notice is
 * returned once.
 */
#include "core/StartupNotices.h"

#include <mutex>
#include <utility>

namespace
{
std::mutex g_lock;
std::vector<std::string> g_notices;
} // namespace

void QTE_AddStartupNotice(const std::string& text)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_notices.push_back(text);
}

std::vector<std::string> QTE_TakeStartupNotices()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return std::exchange(g_notices, {});
}
