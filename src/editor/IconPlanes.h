#pragma once
// The two 32 x 32 planes of an edited icon: the colour (XOR) plane and the
// mask (AND) plane, white = transparent, any other colour = opaque. An
// opaque pixel has a black mask and its colour; a transparent one a white
// mask and black colour. A white-mask pixel of another colour inverts what
// lies under the icon.

#include <QImage>
#include <QRgb>

namespace gw {
struct IconImage;
}

namespace gw::editor {

inline constexpr int kIconSide = 32;

struct IconPlanes {
  QImage color;  // Format_RGB32, 32 x 32
  QImage mask;   // Format_RGB32, 32 x 32

  // Fully transparent: mask white, colour black everywhere.
  static IconPlanes blank();
  // The top-left 32 x 32 pixels of an icon read from a file; a missing
  // area is transparent, and so is a pixel that an image with alpha marks
  // fully transparent.
  static IconPlanes fromIcon(const IconImage& icon);
  // The top-left 32 x 32 pixels of a plain picture, opaque; only pixels a
  // picture with alpha marks fully transparent become transparent. A null
  // picture gives the blank icon.
  static IconPlanes fromPicture(const QImage& picture);

  static bool inside(int x, int y) { return x >= 0 && y >= 0 && x < kIconSide && y < kIconSide; }
  bool maskIsWhite(int x, int y) const { return (mask.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; }

  // Sets one pixel of each plane; outside 0..31 nothing changes.
  void paint(int x, int y, QRgb colorPen, QRgb maskPen);

  // The icon as composed for use: the mask reduced to exactly white
  // (transparent) or black (opaque).
  IconPlanes composed() const;
  // The icon drawn on a background colour: a black-mask pixel shows its
  // colour, a white-mask pixel background XOR colour.
  QImage drawnOn(QRgb background) const;

  bool operator==(const IconPlanes& other) const { return color == other.color && mask == other.mask; }
};

}  // namespace gw::editor
