#pragma once
// The about box's corner animation: frames 0 to 4, then a blank corner,
// three times over, ending blank. One tick of the animation timer is one
// step.

#include <QtGlobal>

namespace gw {

inline constexpr int kAnimationFrames = 5;
inline constexpr int kAnimationCycles = 3;
// The original platform's timers ticked at most every 55 ms whatever
// shorter interval was asked; at that pace the three cycles last about a
// second, which is what the animation was drawn for.
inline constexpr int kAnimationIntervalMs = 55;

class AboutAnimation {
 public:
  enum class Step { Stop, ShowFrame, Blank };
  struct Tick {
    Step step;
    int frame = -1;  // the frame to show for ShowFrame
  };

  Tick tick() {
    if (cycles_ >= kAnimationCycles) return {Step::Stop};
    if (frame_ < kAnimationFrames) return {Step::ShowFrame, frame_++};
    ++cycles_;
    frame_ = 0;
    return {Step::Blank};
  }

  bool finished() const { return cycles_ >= kAnimationCycles; }
  qint16 frameIndex() const { return frame_; }
  qint16 completedCycles() const { return cycles_; }

 private:
  qint16 frame_ = 0;
  qint16 cycles_ = 0;
};

}  // namespace gw
