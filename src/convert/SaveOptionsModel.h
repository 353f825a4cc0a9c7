#pragma once
// What the "File Save Options" dialog shows and decides, without the
// window: the format list, the six depth buttons, the flavours, the quality
// presets with the box and bar kept together, the "Preserve aspect ratio"
// switch, OK's range rules and GetOptions. The dialog (SaveOpts) forwards
// every user action here and shows the state back.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "settings/SharedValues.h"

namespace gw {

class Prompter;

class SaveOptionsModel {
 public:
  // What GetOptions returns.
  struct Options {
    bool go = false;
    qint16 entry = 0;
    qint16 formatCode = 0;
    qint16 bits = 0;
    qint16 quality = 0;
  };

  enum class PresetList { Empty, Standard, OneBitLead };

  static constexpr int kEntryCount = 29;
  static constexpr int kIconEntry = 24;
  // The entries after the classic 25.
  static constexpr int kIconSetEntry = 25;
  static constexpr int kGifEntry = 26;
  static constexpr int kWebpEntry = 27;
  static constexpr int kAppleIconEntry = 28;
  static constexpr int kCustomPreset = 9;
  static constexpr int kBarSmallStep = 1;
  static constexpr int kBarLargeStep = 10;

  explicit SaveOptionsModel(SharedValues& values);

  // Sets the switch from the shared value and selects "Windows Icon".
  void load();

  // User actions (and the caller's pre-selection of the entry).
  void selectEntry(int entry);
  void clickDepth(int bits);
  void chooseFlavor(int position);
  void choosePreset(int position);
  void setBoxText(const QString& text);
  void setBarValue(int value);
  void clickPreserveAspectRatio(bool checked);
  // A size of the icon-set entries' list checked or cleared; stored at once.
  void clickIconSize(int size, bool checked);
  // True when the dialog may close: the quality is in range.
  bool ok();
  void cancel();

  // The options chosen; asks the FlashPix type for that entry.
  Options GetOptions(Prompter& prompter);
  // The options chosen, without asking anything.
  Options chosenOptions() const;

  // The dialog's state.
  int selectedEntry() const { return entry_; }
  bool depthEnabled(int bits) const;
  int selectedBits() const { return bits_; }
  const QStringList& flavors() const { return flavors_; }
  bool flavorsEnabled() const { return flavorsEnabled_; }
  int selectedFlavor() const { return flavor_; }
  const QStringList& presets() const { return presets_; }
  PresetList presetList() const { return presetList_; }
  bool presetsEnabled() const { return presetsEnabled_; }
  int selectedPreset() const { return preset_; }
  bool qualityFrameVisible() const { return frameVisible_; }
  bool qualityFrameEnabled() const { return frameEnabled_; }
  const QString& boxText() const { return boxText_; }
  bool boxEnabled() const { return boxEnabled_; }
  int barMinimum() const { return barMinimum_; }
  int barMaximum() const { return barMaximum_; }
  int barValue() const { return barValue_; }
  bool barEnabled() const { return barEnabled_; }
  bool preserveVisible() const { return preserveVisible_; }
  bool preserveChecked() const { return preserveChecked_; }
  // The icon-set entries' size list: shown for them only; a size the
  // entry's format cannot hold is disabled.
  bool sizeListVisible() const { return sizeListVisible_; }
  bool iconSizeEnabled(int size) const;
  bool iconSizeChecked(int size) const { return iconSizes_.contains(size); }
  // The checked sizes the selected entry can hold.
  QList<int> chosenIconSizes() const;
  bool go() const { return go_; }

  static QStringList entryNames();

 private:
  void fillFlavors();
  void fillDepths();
  void fillQuality();
  void selectDepth(int bits);
  // Whether the quality box counts for the entry (and its flavour).
  bool qualityEntry() const;

  SharedValues& values_;
  bool loaded_ = false;
  bool go_ = false;
  int entry_ = -1;
  std::array<bool, 6> depthEnabled_{true, true, true, true, true, true};
  int bits_ = 1;
  QStringList flavors_;
  bool flavorsEnabled_ = false;
  int flavor_ = -1;
  QStringList presets_;
  PresetList presetList_ = PresetList::Empty;
  bool presetsEnabled_ = false;
  int preset_ = -1;
  bool frameVisible_ = true;
  bool frameEnabled_ = true;
  QString boxText_ = QStringLiteral("20");
  bool boxEnabled_ = true;
  int barMinimum_ = 0;
  int barMaximum_ = 32767;
  int barValue_ = 0;
  bool barEnabled_ = true;
  bool preserveVisible_ = false;
  bool preserveChecked_ = false;
  bool sizeListVisible_ = false;
  QList<int> iconSizes_;
};

}  // namespace gw
