#pragma once
// The icons of one program read by the decoding helper a run at a time, for
// the flows that take them one after another (a sheet of a program's icons,
// extracting them all): a helper process starts per run of icons, not per
// icon, which saves the start of one for each. A run whose helper dies (a
// decoder that aborts on one icon's PNG image) is read again icon by icon,
// so that only that icon fails.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "icons/IconFile.h"
#include "imaging/DecodeRequest.h"

namespace gw {

class ProgramIcons;

class ProgramIconsOutside {
 public:
  // Icons read per helper (the last run of a program may hold fewer).
  static constexpr int kRunLength = 48;

  explicit ProgramIconsOutside(QString programPath);

  const QString& programPath() const { return path_; }
  // Icon index as ProgramIcons::icon gives it, with its failures.
  Outcome<IconImage> icon(int index);

 private:
  void readRunFrom(int index);

  QString path_;
  int runStart_ = 0;
  // An icon of the run in hand, or nullopt: read it alone.
  std::vector<std::optional<Outcome<IconImage>>> run_;
};

// The helper's answer to a run request (imaging::DecodeKind::ProgramIconRun).
Outcome<imaging::DecodeResult> answerIconRun(const ProgramIcons& program, int first, int wanted);

}  // namespace gw
