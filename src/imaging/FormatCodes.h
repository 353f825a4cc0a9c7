#pragma once
// Format codes of the save operation, by the format each one writes.

namespace gw::format {

inline constexpr int None = 0;  // an entry without a code: saving fails
inline constexpr int Pcx = 1;
inline constexpr int Gif = 2;
inline constexpr int TiffUncompressed = 3;
inline constexpr int Tga = 4;
inline constexpr int WindowsBitmap = 6;
inline constexpr int TiffLzw = 10;
inline constexpr int Jpeg = 11;  // JFIF, 4:2:0 subsampling
inline constexpr int WindowsMetafile = 15;
inline constexpr int LeadCompressed = 20;
inline constexpr int Jpeg411 = 21;
inline constexpr int Jpeg422 = 22;
inline constexpr int Jpeg444 = 23;
inline constexpr int LeadCompressed1Bit = 26;
inline constexpr int Cals = 50;
inline constexpr int MacPaint = 51;
inline constexpr int GemImage = 52;
inline constexpr int MicrosoftPaint = 53;
inline constexpr int WordPerfectRaster = 54;
inline constexpr int SunRaster = 55;
inline constexpr int MacPict = 56;
inline constexpr int Eps = 63;
inline constexpr int FaxG3OneD = 66;
inline constexpr int FaxG3TwoD = 67;
inline constexpr int FaxG4 = 68;
inline constexpr int WinFaxG3 = 69;
inline constexpr int WinFaxG4 = 70;
inline constexpr int IocaG3OneD = 71;
inline constexpr int IocaG3TwoD = 72;
inline constexpr int IocaG4 = 73;
inline constexpr int Os2Bitmap = 74;
inline constexpr int Png = 75;
inline constexpr int Psd = 76;
inline constexpr int FlashPix = 80;
inline constexpr int WindowsIcon = 84;

// Codes of our own for the TIFF flavours that have none of their own: TIFF
// with JPEG compression by chroma subsampling, and TIFF with the CCITT
// compressions.
inline constexpr int TiffJpeg444 = 90;
inline constexpr int TiffJpeg422 = 91;
inline constexpr int TiffJpeg411 = 92;
inline constexpr int TiffCcittRle = 93;
inline constexpr int TiffCcittG3OneD = 94;
inline constexpr int TiffCcittG3TwoD = 95;
inline constexpr int TiffCcittG4 = 96;

// Codes of our own for the writers added after the classic list. The two
// icon-set codes take their sizes as a bit mask in the quality factor
// (imaging/IconSizes.h; 0 = the default sizes).
inline constexpr int WindowsIconAllSizes = 100;
inline constexpr int WebpLossless = 101;
inline constexpr int WebpLossy = 102;
inline constexpr int AppleIcon = 103;

}  // namespace gw::format
