#pragma once
// A window's stored place: "Left" and "Top" of its own section, the
// top-left corner of its frame. Where the platform gives no global
// positions the window cannot know where it was closed, so the stored place
// is kept as it is for the next start on a platform that does.

#include <QLatin1String>
#include <QPoint>
#include <functional>

class QWidget;

namespace gw {

class StoredPlace {
 public:
  using PositionsKnown = std::function<bool()>;

  explicit StoredPlace(QLatin1String section, PositionsKnown positionsKnown = {});

  // The stored place in pixels (absent values give 0, 0).
  QPoint read() const;
  // Stores a frame's top-left corner, where the platform knows it.
  void write(QPoint frameTopLeft) const;

  // Opens the window at the stored place (see placeWindow).
  void restore(QWidget& window) const;
  // Stores where the window's frame stands now.
  void store(const QWidget& window) const;

 private:
  QLatin1String section_;
  PositionsKnown positionsKnown_;
};

}  // namespace gw
