#pragma once
// The save formats the conversion offers: for each entry of the "File Save
// Options" list its name, the depths it can be written at, the depth the
// dialog selects, its flavours with the code each gives, how the quality
// factor is chosen, its format code and the extension appended to a name
// typed without one. Plain data, usable in constant expressions.

#include <array>
#include <cstddef>
#include <string_view>

#include "imaging/FormatCodes.h"

namespace gw {

// A set of the six depths (1, 4, 8, 16, 24, 32 bits per pixel).
class DepthSet {
 public:
  constexpr DepthSet() = default;
  template <class... Bits>
  static constexpr DepthSet of(Bits... bits) {
    DepthSet set;
    ((set.mask_ |= flag(bits)), ...);
    return set;
  }
  static constexpr DepthSet all() { return of(1, 4, 8, 16, 24, 32); }
  constexpr bool has(int bits) const { return flag(bits) != 0 && (mask_ & flag(bits)) != 0; }
  constexpr bool operator==(const DepthSet&) const = default;

 private:
  static constexpr unsigned flag(int bits) {
    switch (bits) {
      case 1: return 1u << 0;
      case 4: return 1u << 1;
      case 8: return 1u << 2;
      case 16: return 1u << 3;
      case 24: return 1u << 4;
      case 32: return 1u << 5;
      default: return 0;
    }
  }
  unsigned mask_ = 0;
};

inline constexpr std::array<int, 6> kSaveDepths{1, 4, 8, 16, 24, 32};

// How the quality factor of an entry is chosen.
enum class QualityChoice {
  None,         // no quality factor (0)
  Presets,      // the presets list ("PQ1" ... "CUSTOM", or "LEAD_0"/"LEAD_1" at 1 bit)
  Custom,       // a number from 2 (best) to 255 (smallest file)
  IconOptions,  // no quality; "Preserve aspect ratio" instead
  IconSizes,    // no quality; the list of icon sizes instead
};

struct FormatFlavor {
  std::string_view name;
  int code = format::None;
};

struct SaveFormatEntry {
  int index = 0;
  std::string_view name;
  DepthSet depths;
  int defaultBits = 0;  // 0: the dialog leaves the depth as it was
  std::array<FormatFlavor, 4> flavors{};
  std::size_t flavorCount = 0;
  QualityChoice quality = QualityChoice::None;
  // The code when the entry has no flavours (or its flavours only name a
  // variant); by-flavour entries take the code of the chosen flavour.
  int code = format::None;
  int codeAt1Bit = format::None;  // "LEAD" at 1 bit per pixel
  std::string_view extension;     // appended to a name typed without one

  constexpr bool codeByFlavor() const { return flavorCount > 0 && flavors[0].code != format::None; }
  // The format code for a flavour position (ignored without flavours) and depth.
  constexpr int codeFor(std::size_t flavor, int bits) const {
    if (codeAt1Bit != format::None && bits == 1) return codeAt1Bit;
    if (codeByFlavor()) return flavor < flavorCount ? flavors[flavor].code : flavors[0].code;
    return code;
  }
};

namespace formattable {
using F = FormatFlavor;
using D = DepthSet;
using Q = QualityChoice;
namespace c = format;
}  // namespace formattable

// The classic 25 entries keep their places and codes; the writers added
// since follow them.
inline constexpr std::size_t kClassicSaveFormats = 25;

inline constexpr std::array<SaveFormatEntry, 29> kSaveFormats = [] {
  using namespace formattable;
  return std::array<SaveFormatEntry, 29>{{
      {0, "LEAD", D::of(1, 8, 24), 1, {}, 0, Q::Presets, c::LeadCompressed, c::LeadCompressed1Bit, "cmp"},
      {1,
       "JPEG (JFIF)",
       D::of(8, 24),
       24,
       {F{"4:4:4", c::Jpeg444}, F{"4:2:2", c::Jpeg422}, F{"4:1:1", c::Jpeg411}},
       3,
       Q::Custom,
       c::None,
       c::None,
       "jpg"},
      {2,
       "TIFF JPEG (JTIF)",
       D::of(24),
       24,
       {F{"4:4:4", c::TiffJpeg444}, F{"4:2:2", c::TiffJpeg422}, F{"4:1:1", c::TiffJpeg411}},
       3,
       Q::Custom,
       c::None,
       c::None,
       ""},
      {3, "CALS", D::of(1), 1, {}, 0, Q::None, c::Cals, c::None, "cal"},
      {4,
       "TIFF CCITT",
       D::of(1),
       1,
       {F{"CCITT", c::TiffCcittRle}, F{"G3 1D", c::TiffCcittG3OneD}, F{"G3 2D", c::TiffCcittG3TwoD},
        F{"G4", c::TiffCcittG4}},
       4,
       Q::None,
       c::None,
       c::None,
       ""},
      {5,
       "FAX",
       D::of(1),
       1,
       {F{"G3 1D", c::FaxG3OneD}, F{"G3 2D", c::FaxG3TwoD}, F{"G4", c::FaxG4}},
       3,
       Q::None,
       c::None,
       c::None,
       "fax"},
      {6, "EPS", D::of(8), 8, {}, 0, Q::None, c::Eps, c::None, "eps"},
      {7, "GEM Image", D::of(1), 1, {}, 0, Q::None, c::GemImage, c::None, "img"},
      {8,
       "IBM IOCA",
       D::of(1),
       1,
       {F{"G3 1D", c::IocaG3OneD}, F{"G3 2D", c::IocaG3TwoD}, F{"G4", c::IocaG4}},
       3,
       Q::None,
       c::None,
       c::None,
       "ica"},
      {9, "Macintosh PICTURE", D::of(1, 4, 8, 24), 8, {}, 0, Q::None, c::MacPict, c::None, "pct"},
      {10, "MacPaint", D::of(1), 1, {}, 0, Q::None, c::MacPaint, c::None, "mac"},
      {11, "Microsoft Paint", D::of(1), 1, {}, 0, Q::None, c::MicrosoftPaint, c::None, "msp"},
      {12, "OS/2 BMP", D::of(1, 4, 8, 24), 8, {}, 0, Q::None, c::Os2Bitmap, c::None, "bmp"},
      {13, "PCX", D::of(1, 4, 8, 24), 8, {}, 0, Q::None, c::Pcx, c::None, "pcx"},
      {14, "PNG", D::of(1, 4, 8, 24), 8, {}, 0, Q::None, c::Png, c::None, "png"},
      {15, "PSD", D::of(1, 8, 24), 8, {}, 0, Q::None, c::Psd, c::None, "psd"},
      {16, "SUN Raster", D::all(), 8, {}, 0, Q::None, c::SunRaster, c::None, "ras"},
      {17, "TGA", D::of(8, 16, 24, 32), 24, {}, 0, Q::None, c::Tga, c::None, "tga"},
      {18,
       "TIFF",
       D::of(1, 4, 8, 16, 24),
       24,
       {F{"Uncompressed", c::TiffUncompressed}, F{"LZW", c::TiffLzw}},
       2,
       Q::None,
       c::None,
       c::None,
       "tif"},
      {19, "Windows BMP", D::all(), 0, {}, 0, Q::None, c::WindowsBitmap, c::None, "bmp"},
      {20, "Winfax", D::of(1), 1, {F{"G3 1D", c::WinFaxG3}, F{"G4", c::WinFaxG4}}, 2, Q::None, c::None, c::None, "wfx"},
      {21, "Windows Metafile", D::of(8, 24), 24, {}, 0, Q::None, c::WindowsMetafile, c::None, "wmf"},
      {22, "WordPerfect Raster", D::of(1, 4, 8), 8, {}, 0, Q::None, c::WordPerfectRaster, c::None, "wpg"},
      {23, "Kodak FlashPix", D::of(8, 24), 24, {}, 0, Q::None, c::FlashPix, c::None, ""},
      {24, "Windows Icon", D::of(4, 8, 16, 24), 8, {}, 0, Q::IconOptions, c::WindowsIcon, c::None, "ico"},
      {25, "Windows Icon (all sizes)", D::of(32), 32, {}, 0, Q::IconSizes, c::WindowsIconAllSizes, c::None, "ico"},
      {26, "GIF", D::of(1, 4, 8), 8, {}, 0, Q::None, c::Gif, c::None, "gif"},
      {27,
       "WebP",
       D::of(24, 32),
       32,
       {F{"Lossless", c::WebpLossless}, F{"Lossy", c::WebpLossy}},
       2,
       Q::Custom,
       c::None,
       c::None,
       "webp"},
      {28, "Apple Icon (ICNS)", D::of(32), 32, {}, 0, Q::IconSizes, c::AppleIcon, c::None, "icns"},
  }};
}();

// Whether a code uses the quality factor of the box: lossless WebP does not.
constexpr bool codeTakesQuality(int code) { return code != format::WebpLossless; }

// The extension a format code writes, without the dot; empty for a code
// without one.
constexpr std::string_view extensionOfFormatCode(int code) {
  switch (code) {
    case 20:
    case 21:
    case 22:
    case 24:
    case 26:
    case 30: return "cmp";
    case 11:
    case 23: return "jpg";
    case 6:
    case 74: return "bmp";
    case 3:
    case 10: return "tif";
    case 4: return "tga";
    case 1: return "pcx";
    case 2: return "gif";
    case 63: return "eps";
    case 50: return "cal";
    case 69:
    case 70: return "wfx";
    case 71:
    case 72:
    case 73: return "ica";
    case 84: return "ico";
    case 15: return "wmf";
    case 54: return "wpg";
    case 55: return "ras";
    case 51: return "mac";
    case 56: return "pct";
    case 53: return "msp";
    case 52: return "img";
    case 25:
    case 66:
    case 67:
    case 68: return "fax";
    case 27:
    case 28: return "gp3";
    case 29: return "gp4";
    case 75: return "png";
    case 76: return "psd";
    case 100: return "ico";
    case 101:
    case 102: return "webp";
    case 103: return "icns";
    default: return "";
  }
}

}  // namespace gw
