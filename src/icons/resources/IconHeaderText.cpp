#include "icons/resources/IconHeaderText.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace gw {

namespace {

// Groups decimal digits by three with commas: "1234567" -> "1,234,567".
std::string groupDigits(const std::string& digits) {
  std::string grouped;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

// 2 to the power b written with "###,###", or false when it does not fit a
// double. The power is exact for every b whose result a double holds (b up
// to 1023); negative powers are below one half and print as nothing, as 0
// does.
bool colours(int b, std::string& text) {
  text.clear();
  if (b < 0) return true;
  if (b > 1023) return false;
  std::vector<int> digits{1};  // least significant first
  for (int i = 0; i < b; ++i) {
    int carry = 0;
    for (int& d : digits) {
      const int v = d * 2 + carry;
      d = v % 10;
      carry = v / 10;
    }
    if (carry) digits.push_back(carry);
  }
  std::string plain;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) plain += char('0' + *it);
  text = groupDigits(plain);
  return true;
}

std::string size(int w, int h) { return '(' + std::to_string(w) + 'x' + std::to_string(h); }

}  // namespace

std::string thousandsText(std::int64_t value) {
  if (value == 0) return {};
  if (value < 0) return '-' + groupDigits(std::to_string(-value));
  return groupDigits(std::to_string(value));
}

IconHeaderText describeIconHeaderBytes(const ByteReader& header, std::int64_t fileSize) {
  // Bytes beyond the end of a short file read as 0, as a read past the end
  // of the file leaves the value it fills at 0: a word whose second byte is
  // past the end keeps its first.
  unsigned char padded[kIconHeaderBytesRead] = {};
  const std::int64_t kept = std::min<std::int64_t>(header.size(), kIconHeaderBytesRead);
  if (kept > 0) std::memcpy(padded, header.at(0), std::size_t(kept));
  const ByteReader in(padded, kIconHeaderBytesRead);
  const int w0 = in.u8(6), h0 = in.u8(7);
  const int w1 = in.u8(22), h1 = in.u8(23);
  const int w2 = in.u8(38), h2 = in.u8(39);
  const int b1 = in.i16(36), b2 = in.i16(52), b6 = in.i16(116);
  const std::string bytes = thousandsText(fileSize) + " bytes";
  std::string c;
  if (b1 != 0 || b2 != 0) {
    if (!colours(b1 != 0 ? b1 : b2, c)) return {{}, true};
    return {size(w0, h0) + 'x' + c + ") " + bytes};
  }
  if (w1 == 32 && w2 == 48) {
    if (!colours(b6, c)) return {{}, true};
    return {size(w0, h0) + ") " + size(w1, h1) + ") " + size(w2, h2) + ") x" + c + ' ' + bytes};
  }
  return {"UNRECOGNIZED ICON FORMAT"};
}

}  // namespace gw
