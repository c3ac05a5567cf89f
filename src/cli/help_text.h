// What vorsta-decode --help prints, and the usage line shown with a command-line error.
#pragma once

#include <string_view>

namespace vorsta {

inline constexpr std::string_view kUsageLine =
    "usage: vorsta-decode [options] LOG...\n"
    "       vorsta-decode --kiss-tcp HOST:PORT [--record FILE] [--retry] [--share] [options]\n";

std::string_view HelpText();

}  // namespace vorsta
