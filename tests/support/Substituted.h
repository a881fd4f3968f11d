#pragma once

#include <string>

// The text with every marker replaced by the value.
std::string Substituted(std::string text, const std::string& marker, const std::string& value);
