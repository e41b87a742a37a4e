// Texts that reach Morvish as bytes of the system's ANSI code page (a class
// name, a program's file name), turned into UTF-8 for a report.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace morvish {

// The system converts (MultiByteToWideChar with the ANSI code page); empty
// when it cannot.
std::string ansiToUtf8(Platform& platform, std::string_view ansi);

}  // namespace morvish
