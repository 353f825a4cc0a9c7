#pragma once
// Where the icon resources of a program or library lie: the icon groups in
// the order the platform's extractor numbers them, and the icon images by
// id. Built by the PE and NE readers; every span lies inside the file.

#include <QList>
#include <algorithm>

#include "icons/ByteReader.h"
#include "platform/Failure.h"

namespace gw {

struct ResourceSpan {
  qint64 offset = 0;
  qint64 size = 0;
};

struct IconResourceImage {
  quint32 id = 0;
  ResourceSpan data;
};

struct ResourceIndex {
  enum class Format { PE32, PE32Plus, NE } format = Format::PE32;
  QList<ResourceSpan> groups;
  QList<IconResourceImage> images;  // sorted by id

  void sortImages() {
    std::stable_sort(images.begin(), images.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  }
  const IconResourceImage* image(quint32 id) const {
    auto it = std::lower_bound(images.begin(), images.end(), id, [](const auto& a, quint32 v) { return a.id < v; });
    return (it != images.end() && it->id == id) ? &*it : nullptr;
  }
};

// The resource index of a PE32 or PE32+ file whose "PE\\0\\0" signature is
// at peOffset.
Outcome<ResourceIndex> readPeResources(const ByteReader& file, qint64 peOffset);
// The resource index of a 16-bit NE file whose "NE" header is at neOffset.
Outcome<ResourceIndex> readNeResources(const ByteReader& file, qint64 neOffset);

inline Failure malformedProgram(const char* what) {
  return Failure::of(err::InvalidFileFormat, QStringLiteral("Invalid file format (%1)").arg(QLatin1String(what)));
}

}  // namespace gw
