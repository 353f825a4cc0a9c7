#pragma once
// The 48-colour palette, the brush colour of each mouse button and the
// painting mode (opaque or transparent), with their settings. The palette
// picture is 3 columns by 16 rows of 20 x 20 pixel boxes; box b lies in
// column b div 16 and row b mod 16.

#include <QImage>
#include <QRgb>
#include <array>
#include <optional>

#include "editor/MouseButton.h"

namespace gw {
struct SharedValues;
}

namespace gw::editor {

inline constexpr int kPaletteBoxes = 48;
inline constexpr int kPaletteRows = 16;
inline constexpr int kPaletteColumns = 3;
inline constexpr int kBoxPixels = 20;

// The pens a grid action paints with.
struct Pens {
  QRgb grid = 0xFF000000;   // the brush colour as the display shows it
  QRgb color = 0xFF000000;  // colour plane
  QRgb mask = 0xFF000000;   // mask plane
};

class BrushPalette {
 public:
  // The last palette box and button are kept in the shared values, so they
  // last for the whole run.
  explicit BrushPalette(SharedValues& values);

  // Reads the mode, the brush colours and the 48 boxes (absent: black,
  // opaque).
  void load();

  QRgb box(int index) const { return boxes_.at(size_t(index)); }
  QRgb brush(MouseButton button) const;
  bool transparentMode() const { return transparent_; }

  // The box a click at (x, y) palette pixels falls in; nullopt past the
  // third column or the sixteenth row.
  static std::optional<int> boxAt(double x, double y);

  // A mouse-down on the palette: selects the box, gives a left or right
  // click's button that colour, and stores both brush colours. False when
  // the click was ignored.
  bool mouseDown(MouseButton button, double x, double y);
  // A double-click's new colour for the last selected box: the box, the
  // brush of the last button (left or right), and the settings.
  void redefineLastBox(QRgb color);

  // The brush of a button set from elsewhere (the colour probe); both brush
  // colours are stored.
  void setBrush(MouseButton button, QRgb color);
  // Opaque or transparent painting, stored.
  void setTransparentMode(bool transparent);

  // The pens for a grid action with a left or right button.
  Pens pensFor(MouseButton button, int screenDepth) const;

  // The palette as drawn: boxes and the black separating lines.
  QImage picture() const;

 private:
  void writeBrushes() const;
  void writeBoxes() const;

  SharedValues& values_;
  std::array<QRgb, kPaletteBoxes> boxes_{};
  QRgb left_ = 0xFF000000;
  QRgb right_ = 0xFF000000;
  bool transparent_ = false;
};

}  // namespace gw::editor
