/*
 * Sends icon requests to the decoding helper and also answers them on the helper's side. The
 * functions ending in Outside fill a DecodeRequest, pass it to decodeOutside and check what comes
 * back before unpacking it. answerDecodeRequestWithIcons picks the reader by the request's kind;
 * it is handed both to decodeOutside and to the helper's own entry, so one function defines the
 * answers for both. iconResult and iconOf map an icon to a DecodeResult and back, and have to
 * change together.
 */
#include "icons/IconDecodeService.h"

#include <cstring>
#include <optional>

#include "icons/WholeFile.h"
#include "imaging/DecodeHelper.h"
#include "imaging/PictureDecode.h"
#include "icons/ProgramIconRun.h"
#include "icons/ProgramIcons.h"

namespace gw {

namespace {

// storedBits carries the icon's own depth, which the pixel format does not tell: a 4-bit icon is
// decoded to 32-bit pixels.
imaging::DecodeResult iconResult(const IconImage& icon) {
  imaging::DecodeResult result;
  result.picture = icon.color;
  result.mask = icon.mask;
  result.storedBits = icon.bitsPerPixel;
  result.decodedSize = icon.color.size();
  return result;
}

IconImage iconOf(const imaging::DecodeResult& result) {
  IconImage icon;
  icon.color = result.picture;
  icon.mask = result.mask;
  icon.bitsPerPixel = result.storedBits;
  return icon;
}

using MaybeIcon = std::optional<IconImage>;

// The largest image of a file that begins as an icon file and fits the
// memory budget; nullopt for any other file, or when that image cannot be
// read (a file beyond the budget is left to the imaging component, which
// refuses it). A file that cannot be read as every file from outside is
// (a pipe or a device, no permission, changed while read) is a failure.
Outcome<MaybeIcon> largestIconImage(const QString& path) {
  // Four bytes decide whether the whole file is worth reading: a reserved word of 0 and the type
  // 1, little-endian. The size is compared first, so that memcmp has four bytes to look at.
  const Outcome<FileBytes> head = readFileStart(path, 4);
  if (!head) return head.failure();
  if (head->size() != 4 || std::memcmp(head->reader().at(0), "\0\0\1\0", 4) != 0) return MaybeIcon{};
  const Outcome<FileBytes> file = readWholeFile(path);
  if (!file && file.errorNumber() == err::OutOfMemory) return MaybeIcon{};
  if (!file) return file.failure();
  const ByteReader reader = file->reader();
  // fromRawData makes no copy: bytes is a view into file, which must stay alive until
  // decodeIconEntry has returned.
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(reader.at(0)), qsizetype(reader.size()));
  const Outcome<QList<IconEntryInfo>> entries = readIconDirectory(bytes);
  if (!entries || entries->isEmpty()) return MaybeIcon{};
  // Goes by area only, and > keeps the first of equals: with 16 x 16, 48 x 48 and 48 x 48 the
  // result is index 1. Depth plays no part.
  qsizetype largest = 0;
  for (qsizetype i = 1; i < entries->size(); ++i)
    if (entries->at(i).width * entries->at(i).height > entries->at(largest).width * entries->at(largest).height)
      largest = i;
  const Outcome<IconImage> icon = decodeIconEntry(bytes, int(largest));
  if (!icon) return MaybeIcon{};
  return MaybeIcon(*icon);
}

Outcome<imaging::DecodeResult> iconSetSourceOf(const imaging::DecodeRequest& request) {
  const Outcome<MaybeIcon> icon = largestIconImage(request.path);
  if (!icon) return icon.failure();
  // The first star opens the Outcome, the second the optional inside it.
  if (*icon) return iconResult(**icon);
  // No icon came out, but nothing failed either, so the same request is asked again as an ordinary
  // picture, with its path and renderSize unchanged.
  imaging::DecodeRequest picture = request;
  picture.kind = imaging::DecodeKind::Picture;
  return imaging::answerDecodeRequest(picture);
}

Outcome<imaging::DecodeResult> programAnswer(const imaging::DecodeRequest& request) {
  // The count too comes from the whole opening: its failures (a file that
  // is no program, icons beyond the memory budget) are what the printer
  // reports for the file.
  const Outcome<ProgramIcons> program = ProgramIcons::open(request.path);
  if (!program) return program.failure();
  imaging::DecodeResult result;
  switch (request.kind) {
    case imaging::DecodeKind::ProgramIcon: {
      const Outcome<IconImage> icon = program->icon(request.index);
      if (!icon) return icon.failure();
      return iconResult(*icon);
    }
    case imaging::DecodeKind::ProgramIconRun: return answerIconRun(*program, request.index, request.icons);
    case imaging::DecodeKind::ProgramIconGroup: {
      Outcome<QByteArray> file = program->iconGroupFile(request.index);
      if (!file) return file.failure();
      result.data = std::move(file).value();
      return result;
    }
    // Of the four kinds that answerDecodeRequestWithIcons sends here, only ProgramIconCount is
    // left.
    default: result.count = program->count(); return result;
  }
}

Outcome<imaging::DecodeResult> programRequestOutside(imaging::DecodeKind kind, const QString& path, int index) {
  imaging::DecodeRequest request;
  request.kind = kind;
  request.path = path;
  request.index = index;
  return imaging::decodeOutside(request, answerDecodeRequestWithIcons);
}

// The icon of an answer, checked: a helper's picture without its mask is
// no icon.
Outcome<IconImage> iconOfAnswer(const Outcome<imaging::DecodeResult>& decoded) {
  if (!decoded) return decoded.failure();
  // A missing mask has the size 0 x 0, so the one comparison catches both a missing mask and one
  // that does not fit the picture.
  if (decoded->picture.isNull() || decoded->mask.size() != decoded->picture.size())
    return Failure::of(err::NotAnImage, QStringLiteral("The file's reader gave no picture."));
  return iconOf(*decoded);
}

}  // namespace

Outcome<IconImage> readIconFileOutside(const QString& path) {
  imaging::DecodeRequest request;
  request.kind = imaging::DecodeKind::Icon;
  request.path = path;
  return iconOfAnswer(imaging::decodeOutside(request, answerDecodeRequestWithIcons));
}

Outcome<int> programIconCountOutside(const QString& programPath) {
  const Outcome<imaging::DecodeResult> decoded =
      programRequestOutside(imaging::DecodeKind::ProgramIconCount, programPath, 0);
  if (!decoded) return decoded.failure();
  return decoded->count;
}

Outcome<IconImage> programIconOutside(const QString& programPath, int index) {
  return iconOfAnswer(programRequestOutside(imaging::DecodeKind::ProgramIcon, programPath, index));
}

Outcome<QByteArray> iconGroupFileOutside(const QString& programPath, int index) {
  Outcome<imaging::DecodeResult> decoded =
      programRequestOutside(imaging::DecodeKind::ProgramIconGroup, programPath, index);
  if (!decoded) return decoded.failure();
  // Without this test an answer with no bytes would pass as a valid group file.
  if (decoded->data.isEmpty()) return Failure::of(err::InvalidFileFormat);
  return std::move(decoded->data);
}

Outcome<QImage> iconSetSourceOutside(const QString& path, int largestSide) {
  imaging::DecodeRequest request;
  request.kind = imaging::DecodeKind::LargestIcon;
  request.path = path;
  // An upper bound for the picture decoder. The icon branch of iconSetSourceOf does not look at
  // it, so there the image keeps the size it has in the file.
  request.renderSize = QSize(largestSide, largestSide);
  const Outcome<imaging::DecodeResult> decoded = imaging::decodeOutside(request, answerDecodeRequestWithIcons);
  if (!decoded) return decoded.failure();
  if (decoded->picture.isNull()) return Failure::of(err::NotAnImage);
  // Unlike in iconOfAnswer, a missing mask is no failure here: the file was then answered as an
  // ordinary picture, which is returned as it is. With a mask it is an icon, and the mask has to
  // be turned into transparency.
  if (decoded->mask.isNull()) return decoded->picture;
  if (decoded->mask.size() != decoded->picture.size())
    return Failure::of(err::NotAnImage, QStringLiteral("The file's reader gave no picture."));
  return iconToArgb(iconOf(*decoded));
}

// Kinds that have nothing to do with icons are passed on, so the helper can use this one function
// for every request.
Outcome<imaging::DecodeResult> answerDecodeRequestWithIcons(const imaging::DecodeRequest& request) {
  switch (request.kind) {
    case imaging::DecodeKind::Icon: {
      const Outcome<IconImage> icon = readIconFile(request.path);
      if (!icon) return icon.failure();
      return iconResult(*icon);
    }
    case imaging::DecodeKind::LargestIcon: return iconSetSourceOf(request);
    case imaging::DecodeKind::ProgramIcon:
    case imaging::DecodeKind::ProgramIconRun:
    case imaging::DecodeKind::ProgramIconCount:
    case imaging::DecodeKind::ProgramIconGroup: return programAnswer(request);
    default: return imaging::answerDecodeRequest(request);
  }
}

std::optional<int> runDecodeHelperWithIcons(const QStringList& arguments) {
  return imaging::runDecodeHelper(arguments, answerDecodeRequestWithIcons);
}

}  // namespace gw
