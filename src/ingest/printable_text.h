// Text from outside the program (a server's answer, the names and notes of a limits file) as a message
// may show it on a terminal: every control character (C0, DEL, and C1 written in UTF-8) becomes '?', so
// that no escape sequence in it sets the terminal's title, moves its cursor or clears its screen.
#pragma once

#include <string>
#include <string_view>

namespace vorsta {

std::string PrintableText(std::string_view text);

}  // namespace vorsta
