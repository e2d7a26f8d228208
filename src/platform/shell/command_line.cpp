#include "platform/shell/command_line.h"

namespace kavro::platform {
namespace {

bool IsBlank(char16_t ch) { return ch == u' ' || ch == u'\t'; }

}  // namespace

std::vector<std::u16string> SplitCommandLine(std::u16string_view line) {
  std::vector<std::u16string> args;
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n && IsBlank(line[i])) ++i;
  if (i == n) return args;

  // The program: no escapes, a leading quote runs to the next quote.
  std::u16string program;
  if (line[i] == u'"') {
    ++i;
    while (i < n && line[i] != u'"') program.push_back(line[i++]);
    if (i < n) ++i;
  }
  while (i < n && !IsBlank(line[i])) program.push_back(line[i++]);
  args.push_back(std::move(program));

  for (;;) {
    while (i < n && IsBlank(line[i])) ++i;
    if (i == n) break;
    std::u16string arg;
    bool in_quotes = false;
    while (i < n && (in_quotes || !IsBlank(line[i]))) {
      if (line[i] == u'\\') {
        std::size_t slashes = 0;
        while (i < n && line[i] == u'\\') {
          ++slashes;
          ++i;
        }
        if (i < n && line[i] == u'"') {
          arg.append(slashes / 2, u'\\');
          if (slashes % 2 == 1) {
            arg.push_back(u'"');
            ++i;
          }
          // An even count leaves the quote to the group handling below.
        } else {
          arg.append(slashes, u'\\');
        }
        continue;
      }
      if (line[i] == u'"') {
        if (in_quotes && i + 1 < n && line[i + 1] == u'"') {
          arg.push_back(u'"');
          i += 2;
          continue;
        }
        in_quotes = !in_quotes;
        ++i;
        continue;
      }
      arg.push_back(line[i++]);
    }
    args.push_back(std::move(arg));
  }
  return args;
}

std::u16string QuoteCommandLineArgument(std::u16string_view argument) {
  if (!argument.empty() && argument.find_first_of(u" \t\n\v\"") == std::u16string_view::npos) {
    return std::u16string(argument);
  }
  std::u16string quoted = u"\"";
  std::size_t slashes = 0;
  for (char16_t ch : argument) {
    if (ch == u'\\') {
      ++slashes;
      continue;
    }
    if (ch == u'"') {
      // Backslashes before a quote are doubled, and the quote is escaped.
      quoted.append(slashes * 2 + 1, u'\\');
    } else {
      quoted.append(slashes, u'\\');
    }
    slashes = 0;
    quoted.push_back(ch);
  }
  // Backslashes before the closing quote are doubled so it stays a quote.
  quoted.append(slashes * 2, u'\\');
  quoted.push_back(u'"');
  return quoted;
}

std::u16string QuoteCommandLineProgram(std::u16string_view program) { return u"\"" + std::u16string(program) + u"\""; }

}  // namespace kavro::platform
