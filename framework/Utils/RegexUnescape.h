#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Utils {

// Undoes the escapes of a regular-expression text: \a \b \e \f \n \r \t \v, octal \nnn,
// \xHH, \uHHHH, \cX, and a backslash before any other non-word character (\" \\ \/ ...).
// A backslash before a letter, digit or '_' that is none of these, a truncated escape or
// a trailing backslash throws std::invalid_argument. Text is UTF-8 in and out.
std::string RegexUnescape(std::string_view text);

}  // namespace Utils
