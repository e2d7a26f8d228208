// The command line of one kavro-tag command, read the usual way: long
// options with their value as the next argument or after "=", "--" ending
// the options, and everything else taken as operands in order.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kavro::tag {

struct OptionSpec {
  std::string name;  // with its dashes: "--url"
  bool takes_value = false;
};

struct ParsedOptions {
  std::map<std::string, std::string> values;  // the last value of each option given
  std::set<std::string> flags;                // options without a value that were given
  std::vector<std::string> operands;
  std::string error;  // what is wrong, when the line cannot be read

  bool Has(const std::string& flag) const { return flags.count(flag) != 0; }
  std::optional<std::string> Value(const std::string& option) const;
};

// "-" alone is an operand (standard input or output by convention).
ParsedOptions ParseOptions(const std::vector<std::string>& arguments, const std::vector<OptionSpec>& known);

}  // namespace kavro::tag
