// Reading a command's options: "--name value", "--name=value", short flags
// ("-0", "-h"), and "--" ending the options. Nothing is ever silently
// misread: an unknown option, a missing value or a value given to a flag is
// an error naming the argument.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vh::cli {

using Args = std::vector<std::string>;

struct OptionSpec {
  const char* name;      // "--max"
  char short_name = 0;   // '0' for "-0", or 0
  bool takes_value = false;
};

class Options {
 public:
  Options(const Args& args, const std::vector<OptionSpec>& specs);

  const std::vector<std::string>& operands() const { return operands_; }
  // The first problem, or empty.
  const std::string& error() const { return error_; }
  bool has(const char* name) const;
  // The value of the last occurrence.
  std::optional<std::string> value(const char* name) const;

 private:
  std::vector<std::string> operands_;
  std::vector<std::pair<std::string, std::string>> values_;
  std::vector<std::string> flags_;
  std::string error_;
};

}  // namespace vh::cli
