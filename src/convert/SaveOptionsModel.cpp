/*
 * Holds every choice of a save as plain state and turns it into an entry, a format code, a depth
 * and a quality. Selecting an entry refills flavours, depths and quality in that order, because
 * whether a quality counts depends on the flavour and depth already set. The text of the quality
 * box is what gets checked and returned; the bar only follows it. ok() and cancel() set the go
 * flag that chosenOptions() and GetOptions() hand back. load() must run first, as no entry is
 * selected before it.
 */
#include "convert/SaveOptionsModel.h"

#include <algorithm>

#include "imaging/FormatTable.h"
#include "imaging/IcnsWriter.h"
#include "imaging/IconSizes.h"
#include "platform/Prompter.h"
#include "settings/SettingValue.h"
#include "settings/Settings.h"

namespace gw {

namespace {

// Entry numbers are row positions in kSaveFormats, so these constants must move with the table.
constexpr int kLeadEntry = 0;
constexpr int kFlashPixEntry = 23;

// The view need not end in a null character, so its length is passed along.
QString text(std::string_view name) { return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())); }

// Gives -1 for a depth that is not in kSaveDepths, which depthEnabled() reports as not available.
int depthSlot(int bits) {
  const auto it = std::find(kSaveDepths.begin(), kSaveDepths.end(), bits);
  return it == kSaveDepths.end() ? -1 : static_cast<int>(it - kSaveDepths.begin());
}

// The order carries meaning: position p stands for the quality -(p + 1), so "PQ1" gives -1 and
// "MC", at position 8, gives -9. "CUSTOM" must stay at kCustomPreset.
const QStringList& standardPresets() {
  static const QStringList presets{QStringLiteral("PQ1"),   QStringLiteral("PQ2"), QStringLiteral("QFS"),
                                   QStringLiteral("QMS"),   QStringLiteral("QS"),  QStringLiteral("SQS"),
                                   QStringLiteral("SQT"),   QStringLiteral("MCQ"), QStringLiteral("MC"),
                                   QStringLiteral("CUSTOM")};
  return presets;
}

// Here the position itself is the quality, 0 or 1.
const QStringList& oneBitLeadPresets() {
  static const QStringList presets{QStringLiteral("LEAD_0"), QStringLiteral("LEAD_1")};
  return presets;
}

}  // namespace

SaveOptionsModel::SaveOptionsModel(SharedValues& values) : values_(values) {}

QStringList SaveOptionsModel::entryNames() {
  QStringList names;
  for (const SaveFormatEntry& entry : kSaveFormats) names.append(text(entry.name));
  return names;
}

void SaveOptionsModel::load() {
  preserveChecked_ = values_.preserveAspectRatio;
  iconSizes_ = imaging::parseIconSizes(settings::read(settings::IconSizes)).value_or(imaging::defaultIconSizes());
  // Does nothing if this entry is already selected, so a second load() keeps the depth and quality
  // chosen before.
  selectEntry(kIconEntry);
  loaded_ = true;
}

// An unknown entry, such as the -1 of an empty list selection, changes nothing. The entry already
// selected is skipped as well, so choosing it again does not reset its depth, flavour and quality.
void SaveOptionsModel::selectEntry(int entry) {
  if (entry < 0 || entry >= kEntryCount || entry == entry_) return;
  entry_ = entry;
  fillFlavors();
  fillDepths();
  fillQuality();
}

void SaveOptionsModel::fillFlavors() {
  const SaveFormatEntry& format = kSaveFormats[static_cast<std::size_t>(entry_)];
  flavors_.clear();
  flavorsEnabled_ = false;
  flavor_ = -1;
  if (format.flavorCount == 0) return;
  flavorsEnabled_ = true;
  for (std::size_t i = 0; i < format.flavorCount; ++i) flavors_.append(text(format.flavors[i].name));
  flavor_ = 0;
}

void SaveOptionsModel::fillDepths() {
  const SaveFormatEntry& format = kSaveFormats[static_cast<std::size_t>(entry_)];
  frameVisible_ = true;
  preserveVisible_ = false;
  for (std::size_t slot = 0; slot < kSaveDepths.size(); ++slot)
    depthEnabled_[slot] = format.depths.has(kSaveDepths[slot]);
  // Without a default depth the one of the previous entry stays selected. For "LEAD" this call
  // already fills the quality once; the second fill by selectEntry() ends in the same state.
  if (format.defaultBits != 0) selectDepth(format.defaultBits);
  if (entry_ == kIconEntry) {
    frameVisible_ = false;
    preserveVisible_ = true;
  }
  // The size list takes the place of the quality frame, so the two are not shown together.
  sizeListVisible_ = format.quality == QualityChoice::IconSizes;
  if (sizeListVisible_) frameVisible_ = false;
}

// The table row alone does not decide: the format code for the flavour and depth must take a
// quality too. With no flavour selected (-1) the first one counts.
bool SaveOptionsModel::qualityEntry() const {
  if (entry_ < 0) return false;
  const SaveFormatEntry& format = kSaveFormats[static_cast<std::size_t>(entry_)];
  if (format.quality != QualityChoice::Presets && format.quality != QualityChoice::Custom) return false;
  return codeTakesQuality(format.codeFor(static_cast<std::size_t>(std::max(flavor_, 0)), bits_));
}

bool SaveOptionsModel::iconSizeEnabled(int size) const {
  if (!sizeListVisible_) return false;
  if (entry_ == kAppleIconEntry) return imaging::icnsSizes().contains(size);
  return std::find(imaging::kIconSizes.begin(), imaging::kIconSizes.end(), size) != imaging::kIconSizes.end();
}

// Leaves out checked sizes the entry cannot hold but keeps them in iconSizes_, so they count again
// once an entry that holds them is selected.
QList<int> SaveOptionsModel::chosenIconSizes() const {
  QList<int> sizes;
  for (int size : iconSizes_)
    if (iconSizeEnabled(size)) sizes.append(size);
  return sizes;
}

void SaveOptionsModel::clickIconSize(int size, bool checked) {
  if (!iconSizeEnabled(size) || checked == iconSizes_.contains(size)) return;
  if (checked) {
    iconSizes_.append(size);
    std::sort(iconSizes_.begin(), iconSizes_.end());
  } else {
    iconSizes_.removeAll(size);
  }
  // The whole list is stored, including checked sizes the current entry cannot hold.
  settings::write(settings::IconSizes, imaging::iconSizesText(iconSizes_));
}

void SaveOptionsModel::fillQuality() {
  presets_.clear();
  presetList_ = PresetList::Empty;
  preset_ = -1;
  presetsEnabled_ = false;
  boxEnabled_ = false;
  barEnabled_ = false;
  frameEnabled_ = false;
  if (!qualityEntry()) return;

  frameEnabled_ = true;
  presetsEnabled_ = true;
  presets_ = standardPresets();
  presetList_ = PresetList::Standard;
  boxEnabled_ = true;
  barEnabled_ = true;
  // The range must be set before setBarValue(), which clamps to it. "LEAD" reaches down to -9
  // because its presets are the qualities -1 to -9.
  barMinimum_ = entry_ == kLeadEntry ? -9 : 2;
  barMaximum_ = 255;
  setBarValue(20);
  if (entry_ != kLeadEntry) {
    choosePreset(kCustomPreset);
    presetsEnabled_ = false;
    return;
  }
  // At "LEAD" the presets stand in for flavours. With the list empty, the format code is worked
  // out from the first flavour.
  flavors_.clear();
  flavor_ = -1;
  flavorsEnabled_ = false;
  if (bits_ == 1) {
    presets_ = oneBitLeadPresets();
    presetList_ = PresetList::OneBitLead;
  }
  // Puts -1 into the box, or 0 at 1 bit, while the bar stays at 20.
  choosePreset(0);
  boxEnabled_ = false;
  barEnabled_ = false;
}

bool SaveOptionsModel::depthEnabled(int bits) const {
  const int slot = depthSlot(bits);
  return slot >= 0 && depthEnabled_[static_cast<std::size_t>(slot)];
}

// Does not check that the entry offers the depth; clickDepth() does that for the user's choices.
void SaveOptionsModel::selectDepth(int bits) {
  bits_ = bits;
  // At "LEAD" the presets follow the depth (the 1-bit pair or the ten).
  if (entry_ == kLeadEntry) fillQuality();
}

void SaveOptionsModel::clickDepth(int bits) {
  if (!depthEnabled(bits)) return;
  selectDepth(bits);
}

void SaveOptionsModel::chooseFlavor(int position) {
  if (position < 0 || position >= flavors_.size()) return;
  flavor_ = position;
  // WebP's flavours differ in whether the quality box counts.
  if (entry_ == kWebpEntry) fillQuality();
}

void SaveOptionsModel::choosePreset(int position) {
  if (position < 0 || position >= presets_.size()) return;
  preset_ = position;
  if (presetList_ == PresetList::Standard && position == kCustomPreset) {
    barEnabled_ = true;
    boxEnabled_ = true;
    // A number left behind by a preset, such as -1, is no custom factor and becomes 20; one of 2
    // or more is kept.
    if (settings::leadingNumber(boxText_) < 2) setBoxText(QStringLiteral("20"));
    return;
  }
  // At 8 bits "QMS", position 3, puts -4 into the box; at 1 bit "LEAD_1" puts 1.
  setBoxText(QString::number(bits_ == 1 ? position : -position - 1));
  boxEnabled_ = false;
  barEnabled_ = false;
}

void SaveOptionsModel::setBoxText(const QString& text) {
  boxText_ = text;
  // The bar follows only numbers it can show as a quality.
  const qint64 number = settings::leadingInteger(text);
  if (number >= 2 && number <= 255) barValue_ = static_cast<int>(number);
}

void SaveOptionsModel::setBarValue(int value) {
  barValue_ = std::clamp(value, barMinimum_, barMaximum_);
  boxText_ = QString::number(barValue_);
}

// Ignored until load() has run. After that the shared value and the stored setting change at once,
// without waiting for OK.
void SaveOptionsModel::clickPreserveAspectRatio(bool checked) {
  if (!loaded_) return;
  preserveChecked_ = checked;
  values_.preserveAspectRatio = checked;
  settings::writeFlag(settings::PreserveAspectRatio, checked);
}

// A refusal leaves the go flag as it was. An icon set needs at least one size its format can hold.
bool SaveOptionsModel::ok() {
  if (sizeListVisible_ && chosenIconSizes().isEmpty()) return false;
  if (qualityEntry()) {
    const double quality = settings::leadingNumber(boxText_);
    const double lowest = entry_ == kLeadEntry ? -9 : 2;
    if (quality < lowest || quality > 255) return false;
  }
  go_ = true;
  return true;
}

void SaveOptionsModel::cancel() { go_ = false; }

SaveOptionsModel::Options SaveOptionsModel::chosenOptions() const {
  Options options;
  options.go = go_;
  options.entry = static_cast<qint16>(entry_);
  options.bits = static_cast<qint16>(bits_);
  // Without an entry there is no table row to read, so format code and quality stay 0.
  if (entry_ < 0) return options;
  const SaveFormatEntry& format = kSaveFormats[static_cast<std::size_t>(entry_)];
  options.formatCode = static_cast<qint16>(format.codeFor(static_cast<std::size_t>(std::max(flavor_, 0)), bits_));

  const auto boxQuality = [&] {
    // Clamped before narrowing to 16 bits: 70000 becomes 32767 instead of wrapping round to 4464.
    return static_cast<qint16>(std::clamp<qint64>(settings::leadingInteger(boxText_), -32768, 32767));
  };
  if (entry_ == kLeadEntry) {
    if (bits_ == 1) {
      options.quality = static_cast<qint16>(std::max(preset_, 0));
    } else {
      options.quality = boxQuality();
      // 0 and 1 lie between the presets (below 0) and the custom factors (from 2), and the bar can
      // stop on them; both are raised to 2.
      if (options.quality == 0 || options.quality == 1) options.quality = 2;
    }
  } else if (qualityEntry()) {
    options.quality = boxQuality();
  } else if (sizeListVisible_) {
    // The icon-set writers take their sizes where other formats take a quality.
    options.quality = static_cast<qint16>(imaging::iconSizeMask(chosenIconSizes()));
  }
  return options;
}

// Asks only after a successful ok(). A cancelled, empty or out-of-range answer withdraws the go,
// in the model as well as in the result, so that go() agrees with what the caller got.
SaveOptionsModel::Options SaveOptionsModel::GetOptions(Prompter& prompter) {
  Options options = chosenOptions();
  if (entry_ != kFlashPixEntry || !go_) return options;
  // The type makes no difference to the format code.
  const std::optional<QString> answer =
      prompter.input(QStringLiteral("KODAK FLASHPIX TYPE"),
                     QStringLiteral("0...no compression\n1...compressed with the single color method\n"
                                    "2...compressed with JPEG, using the default Q factor\n"
                                    "3...compressed with JPEG, using the specified Q factor"));
  if (!answer || answer->isEmpty()) {
    options.go = false;
  } else {
    const double type = settings::leadingNumber(*answer);
    if (type < 0 || type > 3) {
      options.go = false;
      prompter.message(QStringLiteral("WARNING"), QStringLiteral("Invalid entry"), MessageIcon::Warning);
    }
  }
  go_ = options.go;
  return options;
}

}  // namespace gw
