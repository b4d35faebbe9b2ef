// The option reader of the command-line companion.
#include "cli/cli_options.h"

namespace vh::cli {

// Arguments not starting with "-", a lone "-", and everything after "--" are operands; long
// options may carry "=value", while a short option is one letter and takes its value from the next
// argument.
Options::Options(const Args& args, const std::vector<OptionSpec>& specs) {
  auto fail = [&](const std::string& message) {
    // Only the first problem is kept; later ones are ignored.
    if (error_.empty()) error_ = message;
  };
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (options_ended || a.size() < 2 || a[0] != '-') {
      operands_.push_back(a);  // "-" alone is an operand (standard output)
      continue;
    }
    if (a == "--") {
      options_ended = true;
      continue;
    }
    const OptionSpec* spec = nullptr;
    std::optional<std::string> inline_value;
    if (a[1] == '-') {
      size_t equals = a.find('=');
      // Only the part before "=" is matched against the specs.
      std::string name = a.substr(0, equals);
      if (equals != std::string::npos) inline_value = a.substr(equals + 1);
      for (const OptionSpec& s : specs)
        if (name == s.name) spec = &s;
    } else if (a.size() == 2) {
      for (const OptionSpec& s : specs)
        if (s.short_name && a[1] == s.short_name) spec = &s;
    }
    if (!spec) {
      fail("unknown option " + a);
      continue;
    }
    if (!spec->takes_value) {
      // A flag given "=value" is reported but still recorded.
      if (inline_value) fail(std::string(spec->name) + " takes no value");
      flags_.push_back(spec->name);
      continue;
    }
    if (inline_value) {
      values_.emplace_back(spec->name, *inline_value);
    } else if (i + 1 < args.size()) {
      // The next argument is taken as the value even when it starts with "-".
      values_.emplace_back(spec->name, args[++i]);
    } else {
      fail(std::string(spec->name) + " needs a value");
    }
  }
}

bool Options::has(const char* name) const {
  for (const std::string& f : flags_)
    if (f == name) return true;
  return false;
}

// When an option is repeated, the last value wins, unlike the local Options in the commands, which
// returns the first.
std::optional<std::string> Options::value(const char* name) const {
  std::optional<std::string> found;
  for (const auto& [k, v] : values_)
    if (k == name) found = v;
  return found;
}

}  // namespace vh::cli
