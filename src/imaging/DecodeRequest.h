#pragma once
// What the decoding helper is asked for one file from outside, and what it
// answers: the picture (with its stored depth and, optionally, its file
// information), the file information alone, the estimate of what a decode
// would take, or an icon file's image as the program's icon reader gives it
// (its colour image, its mask and its depth); of a program or library, the
// number of its icons, one icon's image or one icon group as an icon file.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include "imaging/ImageFileReader.h"
#include "imaging/ImagingComponent.h"

namespace gw::imaging {

enum class DecodeKind {
  Picture,   // the picture, as the component loads it
  FileInfo,  // ImagingComponent::fileInfo
  // The icon reader's image of an icon file: the 32 x 32 one (else the
  // nearest size, scaled to 32 x 32), as the album, the editor and the
  // print show it.
  Icon,
  // Of an icon file its largest image at its own size; of any other file,
  // or an icon file whose image cannot be read, the picture (no mask).
  LargestIcon,
  // Of a program or library (icons/ProgramIcons.h): icon `index` as the
  // icon reader gives it (colour image, mask, depth).
  ProgramIcon,
  // Of a program or library: `icons` icons from `index` (fewer at the
  // end), stacked 32 x 32 each in one picture (ARGB32) and one mask, the
  // program's icon count, and in data a record per icon: whether it is in
  // the stack, with alpha, and its depth, else its failure.
  ProgramIconRun,
  // Of a program or library: the number of its icons (DecodeResult::count).
  ProgramIconCount,
  // Of a program or library: icon group `index` as an icon file's bytes
  // (DecodeResult::data).
  ProgramIconGroup,
  // estimateDecode: the budget check before a conversion. The last kind:
  // a request of a kind beyond it is refused.
  Estimate,
};

// Which reader makes the picture.
enum class PictureReader {
  Component,         // the imaging component (Qt image I/O, then Magick++)
  ToolkitFirstFrame  // Qt's reader (the first frame of an animation), else the component
};

struct DecodeRequest {
  DecodeKind kind = DecodeKind::Picture;
  QString path;
  int bits = 0;  // the component's load: 0 keeps the stored depth
  PictureReader reader = PictureReader::Component;
  bool withFileInfo = false;  // a picture request also answers fileInfo
  // A picture larger than this is scaled down to fit it (aspect kept) in
  // the helper, so that only what the caller needs crosses to it; scalable
  // pictures are rendered at this size. Empty: the picture as decoded.
  QSize renderSize;
  // The box a scalable picture is rendered into, its proportions kept,
  // where pictures of pixels keep their size (the editor's 32 x 32).
  // Empty: renderSize, else the picture's own size.
  QSize scalableSize;
  // Of the program requests: which icon or icon group (from 0), and of a
  // run how many icons.
  int index = 0;
  int icons = 1;
};

struct DecodeResult {
  QImage picture;      // of an icon: its colour image
  QImage mask;         // of an icon: its AND mask (Format_Mono); else null
  int storedBits = 0;  // of an icon: the depth of the image read
  QSize decodedSize;   // the picture's size before any scaling to renderSize
  std::optional<Outcome<ImageFileInfo>> fileInfo;
  DecodeEstimate estimate;
  int count = 0;    // of a program: the number of its icons
  QByteArray data;  // of an icon group: the icon file's bytes
};

}  // namespace gw::imaging
