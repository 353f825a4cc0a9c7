/*
 * Builds the information line of a picture, or of a file that is not recognized, from plain
 * numbers. Colour counts are worked out digit by digit in text, as 2^64 and above exceed a 64-bit
 * integer.
 */
#include "icons/resources/ImageInformationText.h"

#include <algorithm>

#include "icons/resources/IconHeaderText.h"

namespace gw {

std::string colourCountDigits(int bitsPerPixel) {
  // Decimal digits of 2^bits by doubling, so 48- and 64-bit pictures print
  // their true number of colours too.
  const int bits = std::clamp(bitsPerPixel, 0, 256);
  std::string digits = "1";  // least significant digit first
  // For 4 bits the digits run 1, 2, 4, 8, 61, which reads backwards as 16.
  for (int i = 0; i < bits; ++i) {
    int carry = 0;
    for (char& digit : digits) {
      const int doubled = (digit - '0') * 2 + carry;
      digit = char('0' + doubled % 10);
      carry = doubled / 10;
    }
    if (carry) digits.push_back(char('0' + carry));
  }
  std::string grouped;
  // Counting from the least significant digit puts the commas right: 61277761 becomes 612,777,61,
  // reversed to 16,777,216.
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && i % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  return {grouped.rbegin(), grouped.rend()};
}

std::string imageInformationText(int width, int height, int bitsPerPixel, std::int64_t sizeBytes) {
  return '(' + std::to_string(width) + 'x' + std::to_string(height) + 'x' + colourCountDigits(bitsPerPixel) + ") " +
         thousandsText(sizeBytes) + " bytes";
}

std::string unrecognizedImageText(std::int64_t sizeBytes) {
  return "Unrecognized image! (" + thousandsText(sizeBytes) + " bytes)";
}

}  // namespace gw
