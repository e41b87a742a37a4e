// Text helpers of the probe: UTF-16 <-> UTF-8, JSON strings, and raw output to stdout
// (WriteFile, so that no CR/LF translation touches the bytes the tests compare).
#pragma once

#include <cstdint>
#include <string>

std::string toUtf8(const std::wstring& text);
std::wstring fromUtf8(const std::string& text);

// A JSON string literal, quotes included; non-ASCII characters stay as UTF-8.
std::string jsonString(const std::wstring& text);

void writeOut(const std::string& bytes);

// Decimal or 0x-prefixed hexadecimal, optionally negative; false when the text is not a number.
bool parseNumber(const std::wstring& text, long long& value);

// Wall-clock time in Unix milliseconds, the clock the practice game's log uses too.
std::int64_t unixMilliseconds();
