/*
 * Splits one command's arguments against a table of known options into flags, option values and
 * operands in their given order. Parsing stops at the first unknown or malformed option: error is
 * set and whatever was read before it is kept.
 */
#include "tools/kavro-tag/options.h"

#include <algorithm>

namespace kavro::tag {

// Returns a copy of the option's last value, or nullopt when the option was never given.
std::optional<std::string> ParsedOptions::Value(const std::string& option) const {
  const auto found = values.find(option);
  if (found == values.end()) return std::nullopt;
  return found->second;
}

ParsedOptions ParseOptions(const std::vector<std::string>& arguments, const std::vector<OptionSpec>& known) {
  ParsedOptions parsed;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // An argument shorter than two characters or not starting with a dash is an operand, so "-"
    // alone and the empty string both count as operands.
    if (options_ended || argument.size() < 2 || argument[0] != '-') {
      parsed.operands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const auto option =
        std::find_if(known.begin(), known.end(), [&](const OptionSpec& candidate) { return candidate.name == name; });
    if (option == known.end()) {
      parsed.error = "unknown option '" + name + "'";
      return parsed;
    }
    if (!option->takes_value) {
      if (equals != std::string::npos) {
        parsed.error = "option '" + name + "' takes no value";
        return parsed;
      }
      parsed.flags.insert(name);
    } else if (equals != std::string::npos) {
      parsed.values[name] = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      parsed.values[name] = arguments[++i];
    } else {
      parsed.error = "option '" + name + "' needs a value";
      return parsed;
    }
  }
  return parsed;
}

}  // namespace kavro::tag
