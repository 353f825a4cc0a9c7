#include "album/AlbumSlots.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include "album/AlbumTexts.h"
#include "icons/IconDecodeService.h"
#include "imaging/Undecodable.h"
#include "platform/FailureReport.h"

namespace gw {
namespace {

QColor colorOf(quint32 value) { return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)); }

// A program's icon made again as the album's helpers make it, read by the
// decoding helper: the window process reads no program.
ThumbnailResult programIconThumbnail(const ThumbnailJob& job) {
  ThumbnailResult result;
  const Outcome<IconImage> icon = programIconOutside(job.path, job.iconIndex);
  if (icon)
    result.picture = iconToArgb(*icon);
  else
    result.failure = Failure::of(err::InvalidFileFormat);
  return result;
}

// Errors of LoadThumbNail that leave the slot hidden without a word.
bool isSilentLoadFailure(int number) {
  switch (number) {
    case err::FileNotFound:
    case err::InvalidFileFormat:
    case err::UnreadableThumbnail:
    case err::DecodeRefused:
    case err::NotAnImage:
    case err::DecodeRefused2:
    case err::NoCodec: return true;
    default: return false;
  }
}

}  // namespace

AlbumSlots::AlbumSlots(AppContext& context, AlbumView& view, std::function<bool()> stopRequested)
    : context_(context), view_(view), stopRequested_(std::move(stopRequested)) {}

void AlbumSlots::LoadThumbNail(const ThumbnailJob& job, int slot, ThumbnailResult result) {
  lastLoadedPath_ = job.path;
  if (job.kind == ThumbnailJobKind::ProgramIcon) {
    loadProgramIcon(job, slot, std::move(result));
    return;
  }
  context_.values.slotFiles[slot] = job.path;
  if (job.kind == ThumbnailJobKind::Skip) {
    view_.setSlotPicture(slot, deletedPicture());
  } else {
    ThumbNailInFrame(job.path, slot, result);
  }
  showSlot(slot);
}

void AlbumSlots::loadProgramIcon(const ThumbnailJob& job, int slot, ThumbnailResult result) {
  // A slot showing an icon holds no file: a path left from an earlier
  // filter must not become CurrentFile when the filter menu moves on
  // without refilling (a cancelled "Show &Only...").
  context_.values.slotFiles[slot].clear();
  // A drive that is not ready is asked about again until it answers.
  while (result.failure && result.failure->number == err::DiskNotReady && !stopRequested_()) {
    context_.desktop.beep();
    view_.setSlotVisible(slot, false);
    context_.prompter.message(QStringLiteral("ERROR!"), QStringLiteral("Cannot access ") + job.path,
                              MessageIcon::Critical, Buttons::Ok);
    result = programIconThumbnail(job);
  }
  if (result.failure) {
    const int number = result.failure->number;
    if (number == err::Cancelled || number == err::InvalidPicture || isSilentLoadFailure(number)) return;
    reportUnexpected(context_.prompter, context_.desktop, QStringLiteral("GLYPHW1"), QStringLiteral("LoadThumbNail"),
                     *result.failure);
    return;
  }
  // The icon is drawn on the work picture, which is opaque.
  QImage canvas(32, 32, QImage::Format_RGB32);
  canvas.fill(workPictureBackground_.value_or(QGuiApplication::palette().color(QPalette::Base)));
  {
    QPainter painter(&canvas);
    painter.drawImage(0, 0, result.picture);
  }
  view_.setSlotPicture(slot, canvas);
  showSlot(slot);
}

void AlbumSlots::ThumbNailInFrame(const QString& path, int slot, const ThumbnailResult& result) {
  if (!result.failure) {
    view_.setSlotPicture(slot, result.picture);
    infoLines_[size_t(slot)] = result.infoLine;
    return;
  }
  const Failure& failure = *result.failure;
  if (failure.number == err::Cancelled) return;
  // Failures to decode a file: the slot reads "Unrecognized image!" without
  // a message.
  if (!imaging::isUndecodable(failure.number)) {
    context_.desktop.beep();
    if (failure.number >= err::ImagingFirst && failure.number <= err::ImagingLast) {
      context_.prompter.message(unexpectedErrorTitle(QStringLiteral("AddImages"), QStringLiteral("ThumbNailInFrame")),
                                QStringLiteral("Error #") + QString::number(failure.number) +
                                    QStringLiteral(" reading this image file:\n") + path +
                                    QStringLiteral("\nPlease send the above image file for analysis."),
                                MessageIcon::Critical, Buttons::Ok);
    } else {
      context_.prompter.message(unexpectedErrorTitle(QStringLiteral("Album"), QStringLiteral("ThumbNailInFrame")),
                                failure.text, MessageIcon::Critical, Buttons::Ok);
    }
  }
  qint64 size = result.fileSize;
  if (size == 0) size = QFileInfo(path).size();
  infoLines_[size_t(slot)] = unrecognizedImageLine(size);
}

void AlbumSlots::showSlot(int slot) {
  view_.setSlotVisible(slot, true);
  slotVisible_[size_t(slot)] = true;
  thumbnailShown_ = true;
}

QImage AlbumSlots::deletedPicture() {
  // A sheet of paper crossed out in red.
  QImage picture(32, 32, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(6.5, 3.5, 19, 25));
  painter.setPen(QPen(Qt::gray, 1));
  for (int y = 9; y <= 23; y += 4) painter.drawLine(10, y, 22, y);
  painter.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(5, 5, 27, 27);
  painter.drawLine(27, 5, 5, 27);
  return picture;
}

void AlbumSlots::setImageBackColor(quint32 color) {
  context_.values.imgBackColor = color;
  workPictureBackground_ = colorOf(color);
  view_.setSlotsBackground(colorOf(color));
}

void AlbumSlots::clear() {
  const QColor background = colorOf(context_.values.imgBackColor);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    view_.clearSlot(slot, background);
    slotVisible_[size_t(slot)] = false;
    infoLines_[size_t(slot)].clear();
  }
}

void AlbumSlots::showDeletedPicture(int slot) {
  if (slot < 0 || slot >= kSlotCount) return;
  view_.setSlotPicture(slot, deletedPicture());
}

}  // namespace gw
