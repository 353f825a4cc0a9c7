#pragma once
// Desktop services that stand in for the original platform: the beep, the
// busy pointer, letting pending events run, the screen's colour depth and
// opening a file in the desktop's own viewer. Tests force the depth and
// count beeps. The beep is only counted here; WidgetDesktop sounds it in the
// window program.

#include <optional>

class QUrl;

namespace gw {

class Desktop {
 public:
  virtual ~Desktop() = default;

  virtual void beep();
  // Bits of colour per pixel of the primary screen, at most 24 (a 32-bit
  // display counts as 24); 0 when it cannot be told. A forced depth (tests,
  // or GLYPHWORK_SCREEN_DEPTH) wins.
  virtual int screenDepth() const;
  // The depth a writer should use: the screen's.
  int writerDepth() const;
  void letEventsRun();
  // Opens the URL (a file URL for local files) in the desktop's viewer for
  // it, without waiting; true when a viewer was started.
  virtual bool openUrl(const QUrl& url);

  void forceScreenDepth(std::optional<int> depth) { forcedDepth_ = depth; }
  int beepCount() const { return beeps_; }

 private:
  std::optional<int> forcedDepth_;
  int beeps_ = 0;
};

// Shows the hourglass pointer while it lives.
class BusyPointer {
 public:
  BusyPointer();
  ~BusyPointer();
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace gw
