/*
 * Serves a program's icons one at a time while fetching them from a helper in runs. icon() looks
 * in the run in hand, has readRunFrom replace it when the index lies outside, and reads the icon
 * by itself when the run holds nothing for it. On the helper's side answerIconRun stacks the icons
 * top to bottom in one picture and one mask and writes a record for each to a stream. Both sides
 * must agree on the order of the record fields, the stream version and the tile size.
 */
#include "icons/ProgramIconRun.h"

#include <QDataStream>
#include <QIODevice>
#include <cstring>

#include "icons/IconDecodeService.h"
#include "icons/ProgramIcons.h"
#include "imaging/PictureDecode.h"

namespace gw {

namespace {

constexpr int kSide = 32;

// What a run's record says of one icon.
enum class Held : qint8 { InStack, Failed, ReadAlone };

// The exact size and mask format matter because copyRows moves raw bytes into a tile; an icon of
// another shape is marked ReadAlone instead.
bool stackable(const IconImage& icon) {
  return icon.color.size() == QSize(kSide, kSide) && icon.mask.size() == QSize(kSide, kSide) &&
         icon.mask.format() == QImage::Format_Mono;
}

void copyRows(const QImage& from, QImage& to, int top) {
  const qsizetype row = qMin(from.bytesPerLine(), to.bytesPerLine());
  for (int y = 0; y < from.height(); ++y) std::memcpy(to.scanLine(top + y), from.constScanLine(y), size_t(row));
}

// Icon k of a run answer, as its record says.
std::optional<Outcome<IconImage>> iconOfRun(const imaging::DecodeResult& answer, QDataStream& records, int k) {
  // Records differ in length and are read in sequence, so k must rise by one from 0. A stream that
  // has run out yields 0, which equals InStack; the status check below then turns it into nullopt.
  qint8 held = 0;
  records >> held;
  if (held == qint8(Held::Failed)) {
    qint32 number = 0;
    QString text;
    records >> number >> text;
    return Outcome<IconImage>(Failure::of(number, text));
  }
  if (held != qint8(Held::InStack)) return std::nullopt;
  bool alpha = false;
  qint32 bits = 0;
  records >> alpha >> bits;
  // Icon 2 of a run, for example, takes rows 64 to 95 of both stacks.
  const QRect place(0, k * kSide, kSide, kSide);
  if (records.status() != QDataStream::Ok || !answer.picture.rect().contains(place) ||
      !answer.mask.rect().contains(place))
    return std::nullopt;
  IconImage icon;
  icon.color = answer.picture.copy(place).convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  icon.mask = answer.mask.copy(place);
  icon.bitsPerPixel = bits;
  return Outcome<IconImage>(std::move(icon));
}

}  // namespace

ProgramIconsOutside::ProgramIconsOutside(QString programPath) : path_(std::move(programPath)) {}

Outcome<IconImage> ProgramIconsOutside::icon(int index) {
  if (index < runStart_ || index >= runStart_ + qsizetype(run_.size())) readRunFrom(index);
  if (index >= runStart_ && index < runStart_ + qsizetype(run_.size())) {
    if (const std::optional<Outcome<IconImage>>& held = run_[size_t(index - runStart_)]) return *held;
  }
  return programIconOutside(path_, index);
}

void ProgramIconsOutside::readRunFrom(int index) {
  imaging::DecodeRequest request;
  request.kind = imaging::DecodeKind::ProgramIconRun;
  request.path = path_;
  request.index = index;
  request.icons = kRunLength;
  const Outcome<imaging::DecodeResult> answer = imaging::decodeOutside(request, answerDecodeRequestWithIcons);
  runStart_ = index;
  // A read cancelled (Escape) cancels this icon; the next one reads a run.
  if (!answer && answer.errorNumber() == err::Cancelled) {
    // With a single entry held, the next index falls outside the run and starts a new read.
    run_.assign(1, Outcome<IconImage>(answer.failure()));
    return;
  }
  // Filled before the answer is looked at, so after a failed run these indexes count as held and
  // go straight to single reads instead of starting another run each.
  run_.assign(size_t(kRunLength), std::nullopt);
  // A helper that died, or a program that cannot be read: each icon alone
  // says what becomes of it.
  if (!answer) return;
  QDataStream records(answer->data);
  records.setVersion(QDataStream::Qt_6_4);
  // A program of 100 icons asked from index 96 gives a run of 4.
  const int length = qBound(0, answer->count - index, kRunLength);
  run_.resize(size_t(length));
  for (int k = 0; k < length; ++k) run_[size_t(k)] = iconOfRun(*answer, records, k);
}

Outcome<imaging::DecodeResult> answerIconRun(const ProgramIcons& program, int first, int wanted) {
  // Added in 64 bits so that a large first cannot overflow; a wanted below 1 counts as 1. With 50
  // icons, first 48 and wanted 48, end is 50.
  const int end = int(qMin<qint64>(program.count(), qint64(first) + qMax(1, wanted)));
  if (first < 0 || first >= end) return Failure::of(err::InvalidPropertyValue);
  imaging::DecodeResult result;
  result.count = program.count();
  result.picture = QImage(kSide, kSide * (end - first), QImage::Format_ARGB32);
  result.picture.fill(0);
  result.mask = QImage(kSide, kSide * (end - first), QImage::Format_Mono);
  result.mask.fill(0);
  QDataStream records(&result.data, QIODevice::WriteOnly);
  records.setVersion(QDataStream::Qt_6_4);
  for (int i = first; i < end; ++i) {
    const Outcome<IconImage> icon = program.icon(i);
    if (!icon) {
      records << qint8(Held::Failed) << qint32(icon.failure().number) << icon.failure().text;
    } else if (!stackable(*icon)) {
      records << qint8(Held::ReadAlone);
    } else {
      const int top = (i - first) * kSide;
      copyRows(icon->color.convertToFormat(QImage::Format_ARGB32), result.picture, top);
      copyRows(icon->mask, result.mask, top);
      result.mask.setColorTable(icon->mask.colorTable());
      // The stack is ARGB32 throughout, so the icon's own alpha state travels in the record for
      // iconOfRun to restore.
      records << qint8(Held::InStack) << icon->color.hasAlphaChannel() << qint32(icon->bitsPerPixel);
    }
  }
  return result;
}

}  // namespace gw
