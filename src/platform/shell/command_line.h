// Windows command-line conventions: how one string becomes the arguments a
// started program sees, and how an argument is written so that it survives
// that split unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavro::platform {

// Splits a command line the way a started program's runtime does: the first
// argument (the program) ends at the next space or tab, or at its closing
// quote when it starts with one, without any escaping; later arguments are
// separated by spaces and tabs, quotes group, 2n backslashes before a quote
// give n backslashes and open or close a group, 2n+1 give n and a literal
// quote, a doubled quote inside a group is a literal quote, and backslashes
// elsewhere are literal.
std::vector<std::u16string> SplitCommandLine(std::u16string_view command_line);

// The argument written so that SplitCommandLine gives it back as exactly one
// argument, whatever it contains (empty, spaces, quotes, backslashes). It is
// left bare when nothing in it needs quoting.
std::u16string QuoteCommandLineArgument(std::u16string_view argument);

// The program written as the first argument: always quoted, as desktops write
// the programs of their file associations.
std::u16string QuoteCommandLineProgram(std::u16string_view program);

}  // namespace kavro::platform
