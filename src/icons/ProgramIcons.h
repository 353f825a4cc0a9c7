#pragma once
// Icons inside programs and libraries: a reader of the icon resources of
// PE32, PE32+ and 16-bit NE files. The icon groups are numbered in resource
// directory order (named entries first, then numbered ones ascending), as
// the platform's icon extractor numbers them; each group gives its 32 x 32
// image with transparency.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "icons/resources/ByteReader.h"
#include "icons/resources/FilePages.h"
#include "icons/IconFile.h"
#include "platform/Failure.h"
#include "settings/AppContext.h"

namespace gw {

class ProgramIconsOutside;

class ProgramIcons {
 public:
  enum class Kind { PE32, PE32Plus, NE };

  // Reads the file's resource directory and its icons' bytes (not the rest
  // of the file). 53 when missing, 75 when it cannot be read or changed
  // while it was read, 7 when its icons do not fit the memory budget, 321
  // when it is not a PE or NE file or its resources are malformed. A
  // program without icons opens with count() 0.
  static Outcome<ProgramIcons> open(const QString& path);
  static Outcome<ProgramIcons> fromData(const QByteArray& bytes);

  Kind kind() const;
  // The version of the file the icons were read from; nothing for icons
  // made from data.
  const std::optional<FileVersion>& version() const;
  // The number of icon groups.
  int count() const;
  // The group's image closest to 32 x 32 (scaled to 32 x 32), the most
  // colours first. 380 for an index out of range, 321 when the group or its
  // images are malformed.
  Outcome<IconImage> icon(int index) const;
  // The whole group as an icon file: the group's directory with file
  // offsets in place of resource ids and each entry's size set to its
  // image's, then every image's bytes as stored (as wrestool -x -t14 writes
  // it). Members whose image is missing or empty are left out; 380 for an
  // index out of range, 321 when no member is left or the file would pass
  // the memory budget.
  Outcome<QByteArray> iconGroupFile(int index) const;

  ProgramIcons(ProgramIcons&&) noexcept;
  ProgramIcons& operator=(ProgramIcons&&) noexcept;
  ~ProgramIcons();

 private:
  struct State;
  explicit ProgramIcons(std::unique_ptr<State> state);
  // The group's directory bytes, checked: 380 out of range, 321 damaged.
  Outcome<ByteReader> groupDirectory(int index) const;
  std::unique_ptr<State> state_;
};

// The number of icons of a program or library; 0 when it has none or cannot
// be read (what the platform's extractor gives for index -1).
int IconCount(const QString& path);

// True when a file (not a folder) of that exact name exists.
bool FileExists(const QString& path);

// What ExtractICO draws on and the depth of the bitmap it writes.
struct ExtractOptions {
  QColor canvas;       // the canvas colour transparent pixels become
  int depth = 24;      // 4, 8, 16 or 24; another depth takes the next of these up
  QString workBitmap;  // the temporary bitmap (default "glyphtmp.bmp")
};

// Draws icon index of the program on the canvas colour, writes the canvas as
// the work bitmap at the options' depth (imaging component, format 6), then
// BMPtoICO to target.
Status ExtractICO(const QString& programPath, int index, const QString& target, const ExtractOptions& options);
// The same from a program already open (extracting all icons reads the
// resource directory once).
Status ExtractICO(const ProgramIcons& program, int index, const QString& target, const ExtractOptions& options);
// The same with the window colour of the application palette as canvas and
// the display's writer depth, the icon read by the decoding helper
// (IconDecodeService.h): the window's extraction.
Status ExtractICO(AppContext& context, const QString& programPath, int index, const QString& target);
// The same from the icons of a program read a run at a time (extracting
// all of them).
Status ExtractICO(AppContext& context, ProgramIconsOutside& program, int index, const QString& target);

}  // namespace gw
