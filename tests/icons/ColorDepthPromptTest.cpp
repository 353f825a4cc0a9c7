// The colour-depth box and the saving of a screen capture.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <unistd.h>

#include "IconTestData.h"
#include "TestEnvironment.h"
#include "Unprivileged.h"
#include "icons/ColorDepthPrompt.h"
#include "ScriptedPrompter.h"

namespace gw {
namespace {

// Runs the depth question and the saving of a capture without a screen. A test queues the user's
// answers in the prompter, calls the function with the AppContext, and then reads back which boxes
// were shown and what they contained. The answers must be queued before the call that uses them.
// The AppContext is built from the other three members, so it is declared after them and lives no
// longer than they do.
struct Context {
  ScriptedPrompter prompter;
  Desktop desktop;
  SharedValues values;
  AppContext context{prompter, desktop, values};
};

// Text that does not start with a number reads as 0, while a number outside -32768 to 32767 gives
// no value at all. The range applies after rounding: 32767.5 lies halfway, goes to the even 32768
// and is refused. An exponent counts only when it has digits, so "1e1" is 10 but "16e" is 16.
TEST(ReadDepthAnswer, ReadsTheLeadingNumberRoundedHalfToEven) {
  const struct {
    const char* text;
    std::optional<int> value;
  } cases[] = {
      {"8", 8},
      {" 16", 16},
      {"\t24", 24},
      {"24 bits", 24},
      {"4.6", 5},
      {"4.5", 4},
      {"5.5", 6},
      {"+8", 8},
      {"-4", -4},
      {"word", 0},
      {"", 0},
      {".", 0},
      {"1e1", 10},
      {"16e", 16},
      {"2.4e1", 24},
      {"8,5", 8},
      {"32767", 32767},
      {"32767.5", std::nullopt},
      {"-32768", -32768},
      {"-32769", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"1e999", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readDepthAnswer(QString::fromUtf8(c.text)), c.value) << "answer \"" << c.text << "\"";
  }
}

TEST(GetColorDepth, AsksWithTheDefaultAndAcceptsTheFourDepths) {
  for (const int depth : {4, 8, 16, 24}) {
    Context c;
    c.prompter.type(QString::number(depth));
    EXPECT_EQ(GetColorDepth(c.context, 4), depth);
    // Must hold before the first call is indexed below; it also shows that a valid depth is
    // accepted without a second box.
    ASSERT_EQ(c.prompter.calls().size(), 1u);
    const PromptCall& call = c.prompter.calls()[0];
    EXPECT_EQ(call.kind, PromptCall::Kind::Input);
    EXPECT_EQ(call.title, QStringLiteral("COLOR DEPTH"));
    EXPECT_EQ(call.defaultText, QStringLiteral("4"));
    // One line per depth: the dialog breaks lines at '\n' only.
    EXPECT_EQ(call.text, QStringLiteral("4 bits per pixel (16 colors)\n8 bits per pixel (256 colors)\n"
                                        "16 bits per pixel (65,536 colors)\n24 bits per pixel (16,777,216 colors)"
                                        "\n\nNOTE:  Transparency is only effective at 4 bits per pixel."));
  }
}

// Zero here means that no depth was chosen, and differs from the default of 8 passed in. An empty
// answer has to be caught before it is read as a number, because "word" also reads as 0 and yet
// counts as an invalid entry.
TEST(GetColorDepth, EmptyOrCancelledGivesZeroWithoutAMessage) {
  Context typedEmpty;
  typedEmpty.prompter.type(QString());
  EXPECT_EQ(GetColorDepth(typedEmpty.context, 8), 0);
  Context cancelled;
  cancelled.prompter.cancel();
  EXPECT_EQ(GetColorDepth(cancelled.context, 8), 0);
  EXPECT_TRUE(typedEmpty.prompter.messages().empty());
  EXPECT_TRUE(cancelled.prompter.messages().empty());
  EXPECT_EQ(typedEmpty.desktop.beepCount() + cancelled.desktop.beepCount(), 0);
}

TEST(GetColorDepth, InvalidEntryOffersRetryAndCancelGivesEight) {
  // Each answer fails in its own way: "4.6" rounds to 5, which is no offered depth, "word" reads
  // as 0, "70000" is out of range, and "32" is a whole number but not one of the four. A single
  // space is not treated as empty.
  for (const char* answer : {"4.6", "word", "70000", "32", " "}) {
    SCOPED_TRACE(answer);
    Context c;
    c.prompter.type(QString::fromUtf8(answer)).answer(Answer::Cancel);
    EXPECT_EQ(GetColorDepth(c.context, 8), 8);
    EXPECT_EQ(c.desktop.beepCount(), 1);
    const std::vector<PromptCall> messages = c.prompter.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("ERROR"));
    EXPECT_EQ(messages[0].text, QStringLiteral("Invalid entry."));
    EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(messages[0].buttons, Buttons::RetryCancel);
  }
  Context retried;
  retried.prompter.type("12").answer(Answer::Retry).type("16");
  EXPECT_EQ(GetColorDepth(retried.context, 8), 16);
  // The three calls are the first question, the error message and the second question, so index 2
  // is the repeated question.
  ASSERT_EQ(retried.prompter.calls().size(), 3u);
  EXPECT_EQ(retried.prompter.calls()[2].defaultText, QStringLiteral("8")) << "asked again with the same default";
}

TEST(CaptureBmpToIco, WritesAnIconABitmapOrNothingByTheChosenEnding) {
  QTemporaryDir folder;
  const QByteArray capture = test::bitmapFile(test::BitmapShape{8});
  const QString bmp = test::writeFile(folder.filePath("glyphtmp.bmp"), capture);

  Context c;
  c.prompter.chooseFile(folder.filePath("noext"));
  ASSERT_TRUE(CaptureBMPtoICO(c.context, bmp).ok());
  const FileRequest& request = c.prompter.lastCall().file;
  EXPECT_EQ(request.filter, QStringLiteral("Icon Files (*.ico)|*.ico|Bitmap Files (*.bmp)|*.bmp"));
  EXPECT_EQ(request.defaultExtension, QStringLiteral("ICO;BMP"));
  EXPECT_TRUE(request.overwritePrompt);
  EXPECT_TRUE(request.pathMustExist);
  EXPECT_TRUE(request.title.isEmpty());
  // An 8-bit icon takes 22 + 40 header bytes, 1024 of colour table, 1024 of pixels and 128 of
  // mask, 2238 in all.
  EXPECT_EQ(QFileInfo(folder.filePath("noext.ico")).size(), 2238) << "a name without extension becomes an icon";

  // The ending is matched without regard to case, and a bitmap target receives the capture byte
  // for byte under the name as typed.
  c.prompter.chooseFile(folder.filePath("copy.BMP"));
  ASSERT_TRUE(CaptureBMPtoICO(c.context, bmp).ok());
  EXPECT_EQ(test::readFile(folder.filePath("copy.BMP")), capture);

  // An ending that is neither icon nor bitmap writes nothing, yet the call reports success, as it
  // does after a cancel.
  c.prompter.chooseFile(folder.filePath("picture.gif"));
  ASSERT_TRUE(CaptureBMPtoICO(c.context, bmp).ok());
  EXPECT_FALSE(QFileInfo::exists(folder.filePath("picture.gif")));

  c.prompter.cancel();
  EXPECT_TRUE(CaptureBMPtoICO(c.context, bmp).ok());
  EXPECT_EQ(c.prompter.unansweredCalls(), 0);
}

TEST(CaptureBmpToIco, ReadOnlyTargetsAreNotReplaced) {
  GW_RUN_UNPRIVILEGED();
  QTemporaryDir folder;
  const QString bmp = test::writeFile(folder.filePath("glyphtmp.bmp"), test::bitmapFile(test::BitmapShape{8}));
  // One name for each way of saving, since the icon and the bitmap are written differently and
  // both must respect a read-only target.
  for (const char* name : {"locked.ico", "locked.bmp"}) {
    SCOPED_TRACE(name);
    const QString target = test::writeFile(folder.filePath(name), "old");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    Context c;
    c.prompter.chooseFile(target);
    EXPECT_EQ(CaptureBMPtoICO(c.context, bmp).errorNumber(), err::PathFileAccess);
    EXPECT_EQ(test::readFile(target), QByteArray("old"));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
  }
}

TEST(CaptureBmpToIco, ReportsAMissingCapture) {
  QTemporaryDir folder;
  Context c;
  // The target is a valid name in an existing folder, so the error can only concern the capture.
  c.prompter.chooseFile(folder.filePath("x.ico"));
  EXPECT_EQ(CaptureBMPtoICO(c.context, folder.filePath("none.bmp")).errorNumber(), err::FileNotFound);
}

}  // namespace
}  // namespace gw
