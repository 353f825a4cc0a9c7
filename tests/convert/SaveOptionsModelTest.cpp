/*
 * Tests the model behind the save options dialog without opening a window. load() comes first,
 * then selecting an entry sets the depths, flavours and presets on offer, ok() checks the input,
 * and GetOptions() turns the state into a format code, depth, quality and go flag. The
 * parameterised test takes each entry from a freshly loaded model, while the fixture tests follow
 * sequences in which state carries over from one step to the next. Icon sizes and the aspect ratio
 * switch are different: they are written to the settings at the click, whatever ends the dialog.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CaseName.h"
#include "convert/SaveOptionsModel.h"
#include "ScriptedPrompter.h"
#include "settings/Settings.h"

namespace {

using gw::SaveOptionsModel;
using Presets = SaveOptionsModel::PresetList;

// The state expected for one entry after load() and selectEntry(), with nothing else touched,
// together with the options that come out after OK.
struct EntryCase {
  int entry;
  const char* name;
  std::vector<int> depths;  // enabled buttons
  int bits;                 // selected after loading and choosing the entry
  std::vector<const char*> flavors;
  Presets presets;
  int code;     // GetOptions with the first flavour
  int quality;  // GetOptions with the dialog's own quality
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EntryCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.entry << ' ' << c.name; }

const std::vector<int> kAll{1, 4, 8, 16, 24, 32};

class EntrySelection : public testing::TestWithParam<EntryCase> {};

TEST_P(EntrySelection, ShowsTheEntryAndGivesItsOptions) {
  const EntryCase& c = GetParam();
  gw::SharedValues values;
  SaveOptionsModel model(values);
  model.load();
  model.selectEntry(c.entry);

  EXPECT_EQ(SaveOptionsModel::entryNames().at(c.entry), QString::fromUtf8(c.name));
  // Goes through all six depths and not just the listed ones, so that a button enabled by mistake
  // is caught as well as a missing one.
  for (const int bits : kAll) {
    const bool listed = std::find(c.depths.begin(), c.depths.end(), bits) != c.depths.end();
    EXPECT_EQ(model.depthEnabled(bits), listed) << c.name << " " << bits;
  }
  EXPECT_EQ(model.selectedBits(), c.bits) << c.name;
  QStringList flavors;
  for (const char* flavor : c.flavors) flavors.append(QString::fromUtf8(flavor));
  EXPECT_EQ(model.flavors(), flavors) << c.name;
  EXPECT_EQ(model.flavorsEnabled(), !flavors.isEmpty()) << c.name;
  // An entry with flavours starts on its first one; -1 stands for no selection.
  EXPECT_EQ(model.selectedFlavor(), flavors.isEmpty() ? -1 : 0) << c.name;
  EXPECT_EQ(model.presetList(), c.presets) << c.name;
  EXPECT_EQ(model.qualityFrameEnabled(), c.presets != Presets::Empty) << c.name;
  // Three groups share the same place in the dialog: entry 24 shows the aspect ratio switch, the
  // two icon sets show the size list, and the others show the quality frame, which is disabled
  // when there are no presets.
  const bool sizeList = c.entry == SaveOptionsModel::kIconSetEntry || c.entry == SaveOptionsModel::kAppleIconEntry;
  EXPECT_EQ(model.qualityFrameVisible(), c.entry != 24 && !sizeList) << c.name;
  EXPECT_EQ(model.sizeListVisible(), sizeList) << c.name;
  EXPECT_EQ(model.preserveVisible(), c.entry == 24) << c.name;

  gw::ScriptedPrompter prompter;
  // GetOptions() asks for a type at the FlashPix entry. The answer 1 is in range, so go stays true
  // like everywhere else.
  if (c.entry == 23) prompter.type(QStringLiteral("1"));
  ASSERT_TRUE(model.ok()) << c.name;
  const SaveOptionsModel::Options options = model.GetOptions(prompter);
  EXPECT_TRUE(options.go) << c.name;
  EXPECT_EQ(options.entry, c.entry);
  EXPECT_EQ(options.formatCode, c.code) << c.name;
  EXPECT_EQ(options.bits, c.bits) << c.name;
  EXPECT_EQ(options.quality, c.quality) << c.name;
}

// The size mask of entry 25 adds up as 1 (16) + 4 (24) + 8 (32) + 32 (48) + 64 (64) + 256 (128) +
// 512 (256) = 877; the Apple icon lacks the 4 for size 24, which gives 873. Entry names contain
// spaces and brackets, which GoogleTest does not accept in test names, so they pass through
// caseName.
INSTANTIATE_TEST_SUITE_P(
    AllEntries, EntrySelection,
    testing::Values(EntryCase{0, "LEAD", {1, 8, 24}, 1, {}, Presets::OneBitLead, 26, 0},
                    EntryCase{1, "JPEG (JFIF)", {8, 24}, 24, {"4:4:4", "4:2:2", "4:1:1"}, Presets::Standard, 23, 20},
                    EntryCase{2, "TIFF JPEG (JTIF)", {24}, 24, {"4:4:4", "4:2:2", "4:1:1"}, Presets::Standard, 90, 20},
                    EntryCase{3, "CALS", {1}, 1, {}, Presets::Empty, 50, 0},
                    EntryCase{4, "TIFF CCITT", {1}, 1, {"CCITT", "G3 1D", "G3 2D", "G4"}, Presets::Empty, 93, 0},
                    EntryCase{5, "FAX", {1}, 1, {"G3 1D", "G3 2D", "G4"}, Presets::Empty, 66, 0},
                    EntryCase{6, "EPS", {8}, 8, {}, Presets::Empty, 63, 0},
                    EntryCase{7, "GEM Image", {1}, 1, {}, Presets::Empty, 52, 0},
                    EntryCase{8, "IBM IOCA", {1}, 1, {"G3 1D", "G3 2D", "G4"}, Presets::Empty, 71, 0},
                    EntryCase{9, "Macintosh PICTURE", {1, 4, 8, 24}, 8, {}, Presets::Empty, 56, 0},
                    EntryCase{10, "MacPaint", {1}, 1, {}, Presets::Empty, 51, 0},
                    EntryCase{11, "Microsoft Paint", {1}, 1, {}, Presets::Empty, 53, 0},
                    EntryCase{12, "OS/2 BMP", {1, 4, 8, 24}, 8, {}, Presets::Empty, 74, 0},
                    EntryCase{13, "PCX", {1, 4, 8, 24}, 8, {}, Presets::Empty, 1, 0},
                    EntryCase{14, "PNG", {1, 4, 8, 24}, 8, {}, Presets::Empty, 75, 0},
                    EntryCase{15, "PSD", {1, 8, 24}, 8, {}, Presets::Empty, 76, 0},
                    EntryCase{16, "SUN Raster", kAll, 8, {}, Presets::Empty, 55, 0},
                    EntryCase{17, "TGA", {8, 16, 24, 32}, 24, {}, Presets::Empty, 4, 0},
                    EntryCase{18, "TIFF", {1, 4, 8, 16, 24}, 24, {"Uncompressed", "LZW"}, Presets::Empty, 3, 0},
                    // No default depth: the one left by "Windows Icon" at loading stays.
                    EntryCase{19, "Windows BMP", kAll, 8, {}, Presets::Empty, 6, 0},
                    EntryCase{20, "Winfax", {1}, 1, {"G3 1D", "G4"}, Presets::Empty, 69, 0},
                    EntryCase{21, "Windows Metafile", {8, 24}, 24, {}, Presets::Empty, 15, 0},
                    EntryCase{22, "WordPerfect Raster", {1, 4, 8}, 8, {}, Presets::Empty, 54, 0},
                    EntryCase{23, "Kodak FlashPix", {8, 24}, 24, {}, Presets::Empty, 80, 0},
                    EntryCase{24, "Windows Icon", {4, 8, 16, 24}, 8, {}, Presets::Empty, 84, 0},
                    // After the classic list. The icon sets give their sizes as a mask
                    // where a quality would be: bit i for the i-th of 16, 20, 24, 32, 40,
                    // 48, 64, 96, 128, 256 (here the default sizes, 16 to 256 without
                    // 20, 40 and 96; the Apple icon also without 24).
                    EntryCase{25, "Windows Icon (all sizes)", {32}, 32, {}, Presets::Empty, 100, 877},
                    EntryCase{26, "GIF", {1, 4, 8}, 8, {}, Presets::Empty, 2, 0},
                    EntryCase{27, "WebP", {24, 32}, 32, {"Lossless", "Lossy"}, Presets::Empty, 101, 0},
                    EntryCase{28, "Apple Icon (ICNS)", {32}, 32, {}, Presets::Empty, 103, 873}),
    [](const auto& info) { return gw::test::caseName(info.param.name); });

// The model is loaded and stands on the Windows Icon entry when a test begins. Members are
// initialised in the order of their declaration, so values must stay above model, which is
// constructed from it.
class SaveOptions : public testing::Test {
 protected:
  SaveOptions() : model(values) { model.load(); }
  // Reads the current state on each call, so a test can change a flavour or the box and ask again
  // without another OK.
  SaveOptionsModel::Options options() { return model.GetOptions(prompter); }

  gw::SharedValues values;
  SaveOptionsModel model;
  gw::ScriptedPrompter prompter;
};

TEST_F(SaveOptions, IconSizesAreStoredAtOnceAndTheAppleIconTakesOnlyItsOwn) {
  model.selectEntry(SaveOptionsModel::kAppleIconEntry);
  // The Apple icon does not offer 24, but the tick is only disabled, not removed.
  EXPECT_FALSE(model.iconSizeEnabled(24));
  EXPECT_TRUE(model.iconSizeChecked(24));  // kept for the Windows icon set
  EXPECT_EQ(model.chosenIconSizes(), (QList<int>{16, 32, 48, 64, 128, 256}));
  model.clickIconSize(256, false);
  // The stored list keeps 24 although the Apple entry is selected: what is saved is the full
  // choice, not the part usable by the current entry.
  EXPECT_EQ(gw::settings::read(gw::settings::IconSizes), QStringLiteral("16,24,32,48,64,128"));
  model.selectEntry(SaveOptionsModel::kIconSetEntry);
  model.clickIconSize(20, true);
  // The new 20 is stored in order of size, not at the end where the click would put it.
  EXPECT_EQ(gw::settings::read(gw::settings::IconSizes), QStringLiteral("16,20,24,32,48,64,128"));

  // A new dialog reads them back; without a size OK does nothing.
  SaveOptionsModel again(values);
  again.load();
  again.selectEntry(SaveOptionsModel::kAppleIconEntry);
  EXPECT_EQ(again.chosenIconSizes(), (QList<int>{16, 32, 48, 64, 128}));
  // Removes every size the Apple entry can use. 20 and 24 remain ticked but are not offered there,
  // so OK is refused for this entry and accepted for the Windows set.
  for (int size : {16, 32, 48, 64, 128}) again.clickIconSize(size, false);
  EXPECT_FALSE(again.ok());
  again.selectEntry(SaveOptionsModel::kIconSetEntry);
  EXPECT_TRUE(again.ok());
  // Size 20 is second in the list and gives bit 1, value 2; size 24 is third and gives bit 2,
  // value 4.
  EXPECT_EQ(again.GetOptions(prompter).quality, 4 | 2);  // 24 and 20
}

TEST_F(SaveOptions, LossyWebpTakesTheQualityBoxAndLosslessDoesNot) {
  model.selectEntry(SaveOptionsModel::kWebpEntry);
  EXPECT_FALSE(model.qualityFrameEnabled());
  // Flavour 1 is Lossy, which brings the quality frame to life. Its box refuses 300 and takes 60.
  model.chooseFlavor(1);
  EXPECT_TRUE(model.qualityFrameEnabled());
  EXPECT_TRUE(model.boxEnabled());
  model.setBoxText(QStringLiteral("300"));
  EXPECT_FALSE(model.ok());
  model.setBoxText(QStringLiteral("60"));
  ASSERT_TRUE(model.ok());
  EXPECT_EQ(options().formatCode, 102);
  EXPECT_EQ(options().quality, 60);
  model.chooseFlavor(0);
  EXPECT_FALSE(model.qualityFrameEnabled());
  EXPECT_EQ(options().formatCode, 101);
  // The 60 typed for the lossy flavour is not passed on: lossless reports 0.
  EXPECT_EQ(options().quality, 0);
}

// Codes cannot be worked out from the flavour's position. JPEG counts down, from 23 for the first
// to 21 for the third, while TIFF CCITT counts up from 93 to 96. The first flavours are covered by
// the entry table above.
TEST_F(SaveOptions, FlavoursChooseTheCode) {
  const struct {
    int entry;
    int flavor;
    int code;
  } cases[] = {{1, 1, 22}, {1, 2, 21}, {2, 2, 92}, {4, 3, 96}, {5, 2, 68}, {8, 1, 72}, {18, 1, 10}, {20, 1, 70}};
  for (const auto& c : cases) {
    model.selectEntry(c.entry);
    model.chooseFlavor(c.flavor);
    ASSERT_TRUE(model.ok());
    EXPECT_EQ(options().formatCode, c.code) << c.entry << "/" << c.flavor;
  }
}

// Entry 19 enables all depths but selects none, so its depth depends on the entry visited before:
// 8 after EPS, 24 after TGA. The order of the selections is what is being tested.
TEST_F(SaveOptions, DepthIsKeptWhereTheEntryHasNoDefault) {
  model.selectEntry(6);  // EPS: 8 only
  model.selectEntry(19);
  EXPECT_EQ(model.selectedBits(), 8);
  for (const int bits : kAll) EXPECT_TRUE(model.depthEnabled(bits)) << bits;
  model.selectEntry(17);  // TGA selects 24
  model.selectEntry(19);
  EXPECT_EQ(model.selectedBits(), 24);
  model.clickDepth(32);
  EXPECT_EQ(options().bits, 32);
}

TEST_F(SaveOptions, DisabledDepthCannotBeClicked) {
  model.selectEntry(10);  // MacPaint
  model.clickDepth(24);
  // The click is ignored, and the one depth MacPaint allows stays selected.
  EXPECT_EQ(model.selectedBits(), 1);
}

TEST_F(SaveOptions, LeadPresetsFollowTheDepth) {
  model.selectEntry(0);
  // LEAD opens at 1 bit, where only two presets exist. Choosing one writes its number into the
  // box, which stays locked like the bar.
  EXPECT_EQ(model.presets(), (QStringList{QStringLiteral("LEAD_0"), QStringLiteral("LEAD_1")}));
  EXPECT_EQ(model.selectedPreset(), 0);
  EXPECT_EQ(model.boxText(), QStringLiteral("0"));
  EXPECT_FALSE(model.boxEnabled());
  EXPECT_FALSE(model.barEnabled());
  EXPECT_TRUE(model.presetsEnabled());
  EXPECT_EQ(model.barMinimum(), -9);
  EXPECT_EQ(model.barMaximum(), 255);
  // The bar keeps 20 although the box shows 0: a preset's number does not move it.
  EXPECT_EQ(model.barValue(), 20);

  model.clickDepth(8);
  // Above 1 bit the list has nine fixed presets and CUSTOM. Going back to 1 bit must bring the
  // short list back.
  EXPECT_EQ(model.presets().size(), 10);
  EXPECT_EQ(model.presets().last(), QStringLiteral("CUSTOM"));
  EXPECT_EQ(model.boxText(), QStringLiteral("-1"));
  model.clickDepth(1);
  EXPECT_EQ(model.presetList(), SaveOptionsModel::PresetList::OneBitLead);
}

// At 8 bits the fixed presets stand for negative qualities, one below the negated index: index 2
// gives -3 and index 8 gives -9. The depth also changes the format code, which is 20 here and 26
// at 1 bit.
TEST_F(SaveOptions, LeadQualities) {
  model.selectEntry(0);
  model.clickDepth(8);
  model.choosePreset(2);  // QFS
  EXPECT_EQ(model.boxText(), QStringLiteral("-3"));
  ASSERT_TRUE(model.ok());
  EXPECT_EQ(options().formatCode, 20);
  EXPECT_EQ(options().quality, -3);

  model.choosePreset(8);  // MC
  EXPECT_EQ(options().quality, -9);

  model.choosePreset(9);  // CUSTOM: the negative box number gives way to 20
  EXPECT_TRUE(model.boxEnabled());
  EXPECT_TRUE(model.barEnabled());
  EXPECT_EQ(model.boxText(), QStringLiteral("20"));
  // OK accepts a custom 1, but GetOptions() raises it to 2. A 0 comes out as 2 as well.
  model.setBoxText(QStringLiteral("1"));
  ASSERT_TRUE(model.ok());
  EXPECT_EQ(options().quality, 2);
  model.setBoxText(QStringLiteral("0"));
  EXPECT_EQ(options().quality, 2);
  // Below -9, the lowest number in use and the bar's minimum, the input is refused instead of
  // adjusted.
  model.setBoxText(QStringLiteral("-10"));
  EXPECT_FALSE(model.ok());

  model.clickDepth(1);
  model.choosePreset(1);  // LEAD_1
  EXPECT_EQ(model.boxText(), QStringLiteral("1"));
  ASSERT_TRUE(model.ok());
  EXPECT_EQ(options().formatCode, 26);
  EXPECT_EQ(options().quality, 1);
}

TEST_F(SaveOptions, JpegQualityRange) {
  // JPEG has no choice of presets: the list is fixed on CUSTOM, so the box and the bar are the
  // only inputs, and their range starts at 2 instead of LEAD's -9.
  model.selectEntry(1);
  EXPECT_EQ(model.selectedPreset(), SaveOptionsModel::kCustomPreset);
  EXPECT_FALSE(model.presetsEnabled());
  EXPECT_TRUE(model.boxEnabled());
  EXPECT_EQ(model.barMinimum(), 2);
  model.chooseFlavor(2);
  model.setBoxText(QStringLiteral("75"));
  EXPECT_EQ(model.barValue(), 75);
  ASSERT_TRUE(model.ok());
  EXPECT_EQ(options().formatCode, 21);
  EXPECT_EQ(options().quality, 75);

  // The range is 2 to 255. 300 and 255.5 lie above it, 1 lies below it, and the other two are not
  // numbers. Each case gets a new model so that no earlier accepted value plays a part.
  for (const char* refused : {"300", "1", "", "abc", "255.5"}) {
    SaveOptionsModel fresh(values);
    fresh.load();
    fresh.selectEntry(1);
    fresh.setBoxText(QString::fromUtf8(refused));
    EXPECT_FALSE(fresh.ok()) << refused;
    fresh.cancel();
    EXPECT_FALSE(fresh.GetOptions(prompter).go) << refused;
  }
}

TEST_F(SaveOptions, BoxAndBarFollowEachOther) {
  model.selectEntry(1);
  model.setBarValue(50);
  EXPECT_EQ(model.boxText(), QStringLiteral("50"));
  // Text outside 2 to 255 leaves the bar where it was, so 300 and then 1 both keep it at 50, and
  // the next valid text moves it again.
  model.setBoxText(QStringLiteral("300"));
  EXPECT_EQ(model.barValue(), 50);
  model.setBoxText(QStringLiteral("1"));
  EXPECT_EQ(model.barValue(), 50);
  model.setBoxText(QStringLiteral("120"));
  EXPECT_EQ(model.barValue(), 120);
  // In the other direction the value is limited, not ignored: 1000 becomes 255 and is written to
  // the box.
  model.setBarValue(1000);
  EXPECT_EQ(model.boxText(), QStringLiteral("255"));
}

TEST_F(SaveOptions, PreserveAspectRatioIsStoredAtOnce) {
  // The Windows Icon entry is selected after loading, so the switch is visible without choosing
  // anything.
  EXPECT_TRUE(model.preserveVisible());
  EXPECT_FALSE(model.qualityFrameVisible());
  model.clickPreserveAspectRatio(true);
  model.cancel();
  EXPECT_TRUE(values.preserveAspectRatio);
  // True is stored as -1 and false as 0. The cancel above does not take the click back.
  EXPECT_EQ(gw::settings::read(gw::settings::PreserveAspectRatio), QStringLiteral("-1"));
  model.clickPreserveAspectRatio(false);
  EXPECT_EQ(gw::settings::read(gw::settings::PreserveAspectRatio), QStringLiteral("0"));
  EXPECT_FALSE(options().go);

  // The switch is shown from the shared value; clicks before loading are ignored.
  values.preserveAspectRatio = true;
  SaveOptionsModel other(values);
  // If this early click counted, it would overwrite the shared value before load() had shown it.
  other.clickPreserveAspectRatio(false);
  EXPECT_TRUE(values.preserveAspectRatio);
  other.load();
  EXPECT_TRUE(other.preserveChecked());
}

TEST_F(SaveOptions, CancelClearsGo) {
  model.selectEntry(14);
  model.cancel();
  EXPECT_FALSE(options().go);
}

// Numbers from 0 to 3 are accepted, and 2.5 shows that they need not be whole. A number outside
// the range gives a warning and clears go. An empty answer or a cancelled question clears go
// silently.
TEST_F(SaveOptions, FlashPixType) {
  const struct {
    bool answered;
    const char* answer;
    bool go;
    bool warned;
  } cases[] = {{true, "0", true, false}, {true, "3", true, false},  {true, "2.5", true, false},
               {true, "4", false, true}, {true, "-1", false, true}, {true, "", false, false},
               {false, "", false, false}};
  for (const auto& c : cases) {
    SaveOptionsModel flashPix(values);
    flashPix.load();
    flashPix.selectEntry(23);
    ASSERT_TRUE(flashPix.ok());
    gw::ScriptedPrompter asked;
    if (c.answered)
      asked.type(QString::fromUtf8(c.answer));
    else
      asked.cancel();
    const SaveOptionsModel::Options got = flashPix.GetOptions(asked);
    EXPECT_EQ(got.go, c.go) << c.answer;
    // The code stays 80 even when the answer was refused, so a caller has to look at go and not at
    // the code.
    EXPECT_EQ(got.formatCode, 80) << c.answer;
    // ASSERT stops the test here because front() on an empty list is undefined behaviour.
    ASSERT_FALSE(asked.calls().empty());
    EXPECT_EQ(asked.calls().front().title, QStringLiteral("KODAK FLASHPIX TYPE"));
    EXPECT_EQ(asked.calls().front().text,
              QStringLiteral("0...no compression\n1...compressed with the single color method\n"
                             "2...compressed with JPEG, using the default Q factor\n"
                             "3...compressed with JPEG, using the specified Q factor"));
    const auto messages = asked.messages();
    EXPECT_EQ(messages.size(), c.warned ? 1u : 0u) << c.answer;
    // The EXPECT above does not end the test when it fails, so the list is checked for emptiness
    // again before front().
    if (c.warned && !messages.empty()) {
      EXPECT_EQ(messages.front().title, QStringLiteral("WARNING"));
      EXPECT_EQ(messages.front().text, QStringLiteral("Invalid entry"));
      EXPECT_EQ(messages.front().icon, gw::MessageIcon::Warning);
    }
  }
}

}  // namespace
