#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct Vector;

// Ends the run with the reason, so that libFuzzer keeps the input: a broken invariant is a finding
// like a crash.
[[noreturn]] void FuzzFail(const char* format, ...) __attribute__((format(printf, 1, 2)));
void FuzzCheckFinite(const Vector& point, const char* what);

// Touches every byte of the block, so that a block that reaches past its allocation is reported.
uint32_t FuzzTouch(const void* data, size_t size);

// The bytes libFuzzer hands a target as a file's contents.
std::string FuzzBytes(const uint8_t* data, size_t size);
