#pragma once
// What the thumbnails print settings apply on every change of a box: the
// number goes into the program-wide layout at once and is stored; a number
// below the box's floor puts the floor in force, beeps and stores nothing.

#include <QString>

#include "print/LayoutField.h"

namespace gw {

class Desktop;

enum class LayoutEdit {
  Ignored,  // empty, or a lone sign while a negative number is typed
  Applied,  // in force and stored
  Floored,  // below the floor: the floor is in force, nothing stored
  Refused,  // not a whole number of the box's range: nothing changes
};

class PrintSettingsModel {
 public:
  PrintSettingsModel(PrintLayout& layout, Desktop& desktop) : layout_(layout), desktop_(desktop) {}

  LayoutEdit edit(LayoutField field, const QString& text);
  void setCaption(bool on);

 private:
  PrintLayout& layout_;
  Desktop& desktop_;
};

}  // namespace gw
