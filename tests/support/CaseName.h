#pragma once
// Readable names for the cases of a parameterised suite, made from a case's
// own description: "nothing stored" prints as NothingStored, "-3.5x" as
// Minus3Point5x, "UTF-8" as UTF8, an empty text as Empty (GoogleTest allows
// only letters, digits and underscores). Suites give their case type a
// PrintTo as well, so that the case is not listed as a byte dump.

#include <cctype>
#include <string>
#include <string_view>

namespace gw::test {

inline std::string caseName(std::string_view text) {
  std::string name;
  bool wordStart = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool numberFollows =
        i + 1 == text.size() || std::isdigit(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '.';
    if (std::isalnum(c)) {
      name += wordStart ? char(std::toupper(c)) : char(c);
      wordStart = false;
    } else if (c == '-' && (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1]))) && numberFollows) {
      name += "Minus";
      wordStart = false;
    } else if (c == '+') {
      name += "Plus";
      wordStart = false;
    } else if (c == '.') {
      name += "Point";
      wordStart = false;
    } else {
      wordStart = true;
    }
  }
  return name.empty() ? "Empty" : name;
}

}  // namespace gw::test
