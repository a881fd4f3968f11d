/*
 * The tokenizer reads one in-memory text through callbacks. ParseConfigText points the file-scope
 * pointer at the string, and the open callback copies the string into a buffer and then clears the
 * pointer, so any later open, such as an include, gets null.
 */
#include "tests/support/ConfigText.h"

#include "engine/Tokenizer.h"

#include <cstdlib>
#include <cstring>

namespace
{
const std::string* g_text = nullptr;

script_buffer_s* OpenText(const char*)
{
    if (!g_text)
        return nullptr;
    auto* source = static_cast<script_buffer_s*>(calloc(1, sizeof(script_buffer_s)));
    // One extra zeroed byte after the copy gives the text a terminator; end points at that byte.
    source->start = static_cast<char*>(calloc(g_text->size() + 1, 1));
    memcpy(source->start, g_text->data(), g_text->size());
    source->cursor = source->start;
    source->end = source->start + g_text->size();
    source->line = 1;
    // One text, opened once.
    g_text = nullptr;
    return source;
}

void CloseText(script_buffer_s* source)
{
    free(source->start);
    free(source);
}

void IgnoreError(const char*, ...) {}

const tk_callbacks_s TEXT_CALLBACKS = {OpenText, CloseText, IgnoreError};
} // namespace

std::unique_ptr<CConfigSection> ParseConfigText(const std::string& text, bool* whole)
{
    g_text = &text;
    Tokenizer tokenizer("text", &TEXT_CALLBACKS);
    return ParseConfigSections(tokenizer, whole);
}
