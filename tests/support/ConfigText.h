#pragma once

#include "engine/ConfigSection.h"

#include <memory>
#include <string>

// The configuration tree of a text held in memory (one source; $include finds nothing); whole as
// ParseConfigSections tells it.
std::unique_ptr<CConfigSection> ParseConfigText(const std::string& text, bool* whole = nullptr);
