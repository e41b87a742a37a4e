#pragma once
// UTF-8 inside the game, UTF-16 at the Windows API.

#include <string>
#include <vector>

namespace practice {

std::wstring toWide(const std::string& utf8);
std::string toUtf8(const std::wstring& wide);

// The program's arguments after its name, as UTF-8.
std::vector<std::string> commandLineArguments();

}  // namespace practice
