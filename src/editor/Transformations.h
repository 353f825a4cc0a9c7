#pragma once
// Whole-image transformations of the editor: flips and rotations through
// the imaging component on each plane in turn, and one-pixel shifts. Each
// takes the planes afresh from the editing icon and recomposes it; none
// takes an undo snapshot.

#include <QString>
#include <optional>

#include "editor/EditorDocument.h"

namespace gw::editor {

enum class ShiftDirection { Left = 0, Right = 1, Up = 2, Down = 3 };

void flipHorizontal(EditorDocument& document);  // mirror left-right
void flipVertical(EditorDocument& document);    // mirror top-bottom
// Clockwise by whole degrees (negative: counterclockwise), the canvas
// enlarged with a white fill and its top-left 32 x 32 pixels kept.
void rotateImage(EditorDocument& document, int degrees);
// One pixel; the line that opens up takes the window colour in both planes.
void shiftImage(EditorDocument& document, ShiftDirection direction);

// The angle an answer of the "ROTATE IMAGE" box asks for: its leading
// number rounded half to even (no number: 0); nullopt for an empty answer.
// Angles beyond what the component takes (-327..327 degrees) are reduced
// to the same turn modulo 360.
std::optional<int> rotationAngleOf(const QString& answer);

}  // namespace gw::editor
