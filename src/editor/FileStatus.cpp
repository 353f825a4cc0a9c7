/*
 * Composes the status line's file text and decides when a tip takes its place. The text comes from
 * the command-line file, the new image's name or the saved file, in that order. The tracker climbs
 * the object tree to find a tip and, after its first tick, reports a change only when the object
 * under the pointer differs from the last one.
 */
#include "editor/FileStatus.h"

#include <QObject>
#include <cmath>

#include "icons/IconHeaderInfo.h"
#include "icons/resources/ImageInformationText.h"
#include "imaging/ImagingComponent.h"
#include "imaging/IsolatedDecode.h"
#include "settings/SharedValues.h"

namespace gw::editor {

QString describeImageFile(const QString& path) {
  // When the icon reader fails the text is empty; the general reader below is not tried.
  if (usesIconHeaderReader(path)) {
    const Outcome<QString> described = sGetImageInfo_Icon(path);
    return described ? *described : QString();
  }
  // Reading a header may take a decoder (Magick++'s ping, a fax's rows):
  // it is done by the decoding helper, as the decode is.
  const Outcome<ImageFileInfo> info = imaging::fileInfoContained(path);
  if (!info) return {};
  return QString::fromStdString(imageInformationText(info->width, info->height, info->bitsPerPixel, info->sizeBytes));
}

std::optional<QString> fileStatusText(SharedValues& values, const Describer& describe) {
  if (!values.commandLineFile.isEmpty()) {
    values.editFileName = values.commandLineFile;
    return values.commandLineFile;
  }
  if (values.editNewImage) {
    if (values.editFileName.isEmpty() || values.editFileName == QLatin1String("untitled"))
      return QStringLiteral("untitled");
    return std::nullopt;
  }
  return savedStatusText(values.editFileName, describe);
}

QString savedStatusText(const QString& path, const Describer& describe) {
  return path + QStringLiteral("  ") + (describe ? describe(path) : QString());
}

std::optional<QString> TipTracker::tipOf(const QObject* under) const {
  for (const QObject* object = under; object; object = object->parent())
    if (const auto found = tips_.constFind(object); found != tips_.constEnd()) return *found;
  return std::nullopt;
}

TipTracker::Change TipTracker::tick(const QObject* under, QString* tip) {
  // Without started_, a first tick over no widget would match the initial null last_ and the file
  // text would not be announced.
  if (started_ && under == last_) return Change::None;
  started_ = true;
  last_ = under;
  if (const std::optional<QString> text = tipOf(under)) {
    if (tip) *tip = *text;
    return Change::ShowTip;
  }
  return Change::ShowFile;
}

}  // namespace gw::editor
