#pragma once
// The one-line description of an icon file from a few fixed offsets of its
// header, in one of three layouts, or "UNRECOGNIZED ICON FORMAT". Free of
// Qt: the executable describes icon files with it before any Qt library is
// loaded.

#include <cstdint>
#include <string>

#include "icons/resources/ByteReader.h"

namespace gw {

// The bytes of the header the description reads: up to the word at 116.
inline constexpr int kIconHeaderBytesRead = 118;

struct IconHeaderText {
  std::string text;
  // A bit count whose power of two does not fit a double: no text.
  bool overflow = false;
};

// The description of the header bytes (bytes past their end read as 0) of a
// file of fileSize bytes.
IconHeaderText describeIconHeaderBytes(const ByteReader& header, std::int64_t fileSize);

// "###,###" and "#,###": digits grouped by three with commas, nothing for 0.
std::string thousandsText(std::int64_t value);

}  // namespace gw
