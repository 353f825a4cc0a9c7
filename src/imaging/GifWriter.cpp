/*
 * Turns a picture into a GIF file in memory. palettised makes the indexes, the colour table and
 * the transparent entry: it reduces an opaque copy of the picture, then uses the original alpha to
 * find an entry for the clear pixels and paint them with it. encodeGif passes the result to
 * giflib, which sends its output through appendToBuffer into one byte array. giflib needs its
 * calls in file order: version, screen, transparency, image, lines, close.
 */
#include "imaging/GifWriter.h"

#include <gif_lib.h>

#include <QList>
#include <limits>
#include <memory>

#include "imaging/ColourReduction.h"

namespace gw::imaging {

namespace {

struct PaletteImage {
  QImage indexes;        // Format_Indexed8
  QList<QRgb> colours;   // a power of two entries
  int transparent = -1;  // index of the transparent entry, -1 when none
};

bool isClear(QRgb pixel) { return qAlpha(pixel) < 128; }

// The picture without transparency, clear pixels painted in a colour the
// picture already has, so they add none.
QImage opaqueFor(const QImage& argb, bool& anyClear) {
  QImage opaque = argb.copy();
  QRgb filler = qRgb(0, 0, 0);
  anyClear = false;
  bool found = false;
  for (int y = 0; y < argb.height() && !found; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x)
      if (!isClear(line[x])) {
        filler = line[x] | 0xFF000000u;
        found = true;
        break;
      }
  }
  for (int y = 0; y < opaque.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(opaque.scanLine(y));
    for (int x = 0; x < opaque.width(); ++x) {
      if (isClear(line[x])) {
        line[x] = filler;
        anyClear = true;
      } else {
        line[x] |= 0xFF000000u;
      }
    }
  }
  return opaque;
}

// Finds the entry with the smallest squared RGB distance to the given one; a tie goes to the lower
// index. The table must hold at least two entries, or the starting guess for index 0 lies outside
// it.
int nearestOther(const QList<QRgb>& colours, int index) {
  int best = index == 0 ? 1 : 0;
  long bestDistance = std::numeric_limits<long>::max();
  for (int i = 0; i < colours.size(); ++i) {
    if (i == index) continue;
    const long dr = qRed(colours[i]) - qRed(colours[index]);
    const long dg = qGreen(colours[i]) - qGreen(colours[index]);
    const long db = qBlue(colours[i]) - qBlue(colours[index]);
    const long distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

PaletteImage palettised(const QImage& image, int bits) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  bool anyClear = false;
  const QImage opaque = opaqueFor(argb, anyClear);
  PaletteImage out;
  out.indexes = toOwnPaletteImage(opaque, bits);
  out.colours = out.indexes.colorTable();
  if (!anyClear) return out;

  // Clear pixels are not counted: they hold the filler's index for now and give it up at the end,
  // so an entry only they use is free.
  QList<qint64> uses(out.colours.size(), 0);
  for (int y = 0; y < argb.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x)
      if (!isClear(line[x])) ++uses[paletteIndex(out.indexes, x, y)];
  }
  out.transparent = int(uses.indexOf(0));
  if (out.transparent < 0 && bits < 8) {
    // A full table of 16 entries grows to 32 and the new entry 16 turns transparent; the size
    // stays a power of two, which GifMakeMapObject requires.
    out.transparent = int(out.colours.size());
    out.colours.resize(out.colours.size() * 2, qRgb(0, 0, 0));
  } else if (out.transparent < 0) {
    const int rarest = int(std::min_element(uses.begin(), uses.end()) - uses.begin());
    const int neighbour = nearestOther(out.colours, rarest);
    // Opaque pixels must leave the rarest entry before the clear ones enter it in the last loop;
    // the other way round, both would end up in the neighbour.
    for (int y = 0; y < out.indexes.height(); ++y) {
      uchar* line = out.indexes.scanLine(y);
      for (int x = 0; x < out.indexes.width(); ++x)
        if (line[x] == rarest) line[x] = uchar(neighbour);
    }
    out.transparent = rarest;
  }
  for (int y = 0; y < argb.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    uchar* indexes = out.indexes.scanLine(y);
    for (int x = 0; x < argb.width(); ++x)
      if (isClear(line[x])) indexes[x] = uchar(out.transparent);
  }
  return out;
}

int appendToBuffer(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

Failure gifFailure(int error) {
  return Failure::of(err::ImagingFirst, QStringLiteral("GIF: %1").arg(QString::fromLatin1(GifErrorString(error))));
}

}  // namespace

Outcome<QByteArray> encodeGif(const QImage& image, int bits) {
  if (bits != 1 && bits != 4 && bits != 8) return Failure::of(err::InvalidPropertyValue);
  if (image.isNull()) return Failure::of(err::InvalidPicture);
  if (image.width() > 65535 || image.height() > 65535)
    return Failure::of(err::InvalidPropertyValue, QStringLiteral("GIF pictures are at most 65,535 pixels a side."));
  PaletteImage picture = palettised(image, bits);

  QByteArray bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, appendToBuffer, &error);
  if (!gif) return gifFailure(error);
  const auto close = [&error](GifFileType* file) { EGifCloseFile(file, &error); };
  // Closes the file on each early return. Closing can still write to bytes, which is declared
  // earlier and so outlives this owner.
  std::unique_ptr<GifFileType, decltype(close)> owned(gif, close);

  std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> map(
      GifMakeMapObject(int(picture.colours.size()), nullptr), &GifFreeMapObject);
  if (!map) return Failure::of(err::ImagingFirst, QStringLiteral("GIF: no colour table"));
  for (int i = 0; i < picture.colours.size(); ++i)
    map->Colors[i] = GifColorType{GifByteType(qRed(picture.colours[i])), GifByteType(qGreen(picture.colours[i])),
                                  GifByteType(qBlue(picture.colours[i]))};
  // Transparency needs the 89a version, and the version goes out with the screen descriptor, so it
  // is set first.
  EGifSetGifVersion(gif, picture.transparent >= 0);
  if (EGifPutScreenDesc(gif, image.width(), image.height(), map->BitsPerPixel, 0, map.get()) == GIF_ERROR)
    return gifFailure(gif->Error);
  if (picture.transparent >= 0) {
    // Flag 0x01 turns on the transparent index in the last byte; the two zeros between are the
    // delay. The block applies to the image that follows it.
    const GifByteType control[4] = {0x01, 0, 0, GifByteType(picture.transparent)};
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_ERROR) return gifFailure(gif->Error);
  }
  if (EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_ERROR)
    return gifFailure(gif->Error);
  for (int y = 0; y < image.height(); ++y)
    if (EGifPutLine(gif, picture.indexes.scanLine(y), image.width()) == GIF_ERROR) return gifFailure(gif->Error);
  // Released so that the file is closed once, here, where an error can be reported; closing writes
  // the end of the file, so bytes is complete only afterwards.
  GifFileType* finished = owned.release();
  if (EGifCloseFile(finished, &error) == GIF_ERROR) return gifFailure(error);
  return bytes;
}

}  // namespace gw::imaging
