// Window titles between UTF-16 and a Windows ANSI code page, converted the way
// the system converts them for GetWindowTextA/W: a character the code page
// lacks becomes '?'. Code pages are named as iconv knows them ("CP936", "CP950", "CP1252").
#pragma once

#include <string>
#include <string_view>

namespace morvish::fake {

std::string toAnsi(std::u16string_view text, const std::string& codePage);
std::u16string fromAnsi(std::string_view bytes, const std::string& codePage);

}  // namespace morvish::fake
