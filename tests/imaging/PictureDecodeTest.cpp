// The decoding service: a file from outside decoded by the program's helper
// gives what the imaging component gives in this process, pixel for pixel,
// with the same failures; a decoder that aborts costs that file only, and a
// decode can be cancelled at once.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include "FaultInjection.h"
#include "ScanBomb.h"
#include "TestEnvironment.h"
#include "imaging/DecodeProtocol.h"
#include "imaging/ImagingComponent.h"
#include "imaging/IsolatedDecode.h"
#include "imaging/PictureDecode.h"
#include "imaging/DecodeHelper.h"
#include "platform/HelperExecutable.h"
#include "platform/HelperProcess.h"

namespace gw::imaging {
namespace {

// Room for the decoded photo and the program's own needs, not for a pool
// of Qt workers with their usual stacks.
constexpr qint64 kTightDataBytes = 120LL << 20;

// Neighbouring pixels differ and each channel has its own slope, so shifted rows or swapped
// channels show. The & 255 wraps the values: at x = 29 red is 261 & 255 = 5. Converting to
// Indexed8 reduces the colours to a palette, so the result is then only close to the formula.
QImage pattern(QSize size, QImage::Format format) {
  QImage picture(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) picture.setPixel(x, y, qRgb(x * 9 & 255, y * 13 & 255, (x + y) * 5 & 255));
  return picture.convertToFormat(format);
}

// The format serves both as the file's extension and as the writer QImage::save picks. The name
// goes to GoogleTest unchanged, so it may hold only letters, digits and underscores.
struct Picture {
  const char* name;
  const char* format;
  QImage::Format pixels;
};

class DecodedInTheHelper : public testing::TestWithParam<Picture> {};

// Compares the helper's answer with this process's own decoding, not with the pattern drawn, so
// what JPEG or the palette loses on saving does not matter. The picture, the file's facts and the
// memory estimate each have their own call into the helper, and each is checked.
TEST_P(DecodedInTheHelper, AsTheComponentDecodesItHere) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("picture.") + QLatin1String(GetParam().format));
  ASSERT_TRUE(pattern(QSize(37, 23), GetParam().pixels).save(path, GetParam().format));
  ImagingComponent here;
  ASSERT_TRUE(here.load(path));
  ImagingComponent there;
  const Status loaded = loadContained(there, path);
  ASSERT_TRUE(loaded) << loaded.failure().text.toStdString();
  EXPECT_EQ(there.storedBits(), here.storedBits());
  EXPECT_EQ(there.toImage(), here.toImage());

  const Outcome<ImageFileInfo> infoHere = ImagingComponent::fileInfo(path);
  const Outcome<ImageFileInfo> infoThere = fileInfoContained(path);
  ASSERT_TRUE(infoHere && infoThere);
  EXPECT_EQ(infoThere->width, infoHere->width);
  EXPECT_EQ(infoThere->bitsPerPixel, infoHere->bitsPerPixel);
  EXPECT_EQ(infoThere->format, infoHere->format);
  const Outcome<DecodeEstimate> estimate = estimateContained(path);
  ASSERT_TRUE(estimate);
  EXPECT_EQ(estimate->bytes, estimateDecode(path)->bytes);
}

INSTANTIATE_TEST_SUITE_P(Formats, DecodedInTheHelper,
                         testing::Values(Picture{"Png", "png", QImage::Format_ARGB32},
                                         Picture{"PalettePng", "png", QImage::Format_Indexed8},
                                         Picture{"Bmp", "bmp", QImage::Format_RGB888},
                                         Picture{"Jpeg", "jpg", QImage::Format_RGB32},
                                         Picture{"Tiff", "tif", QImage::Format_RGB32}),
                         [](const testing::TestParamInfo<Picture>& info) { return info.param.name; });

TEST(PictureDecode, FailsAsTheComponentFailsHere) {
  QTemporaryDir folder;
  const QString junk = test::writeFile(folder.filePath(QStringLiteral("junk.png")), QByteArray(300, 'x'));
  const QString missing = folder.filePath(QStringLiteral("missing.png"));
  // One file that exists but is no PNG, and one that does not exist. The expected failure is taken
  // from the component itself, so the test holds the two paths together without fixing a number or
  // text of its own.
  for (const QString& path : {junk, missing}) {
    ImagingComponent here;
    const Status hereLoaded = here.load(path);
    ImagingComponent there;
    const Status thereLoaded = loadContained(there, path);
    ASSERT_FALSE(hereLoaded);
    ASSERT_FALSE(thereLoaded);
    EXPECT_EQ(thereLoaded.failure().number, hereLoaded.failure().number) << path.toStdString();
    EXPECT_EQ(thereLoaded.failure().text, hereLoaded.failure().text);
  }
}

TEST(PictureDecode, ARenderSizeBoundsWhatComesBack) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("wide.png"));
  ASSERT_TRUE(pattern(QSize(400, 200), QImage::Format_RGB32).save(path));
  DecodeRequest request;
  request.path = path;
  // The picture is fitted into the box with its proportions kept: the smaller of 100 / 400 and 100
  // / 200 is a quarter, giving 100 x 50. decodedSize still tells the full size, which a caller
  // cannot work out from the picture returned.
  request.renderSize = QSize(100, 100);
  const Outcome<DecodeResult> decoded = decodeOutside(request);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->picture.size(), QSize(100, 50));
  EXPECT_EQ(decoded->decodedSize, QSize(400, 200));
  request.renderSize = QSize(1000, 1000);  // never enlarged
  EXPECT_EQ(decodeOutside(request)->picture.size(), QSize(400, 200));
}

TEST(PictureDecode, ADecoderThatAbortsCostsThatFileOnly) {
  QTemporaryDir folder;
  const QString aborting = test::writePngThatAborts(folder.path());
  const QString fine = folder.filePath(QStringLiteral("fine.png"));
  ASSERT_TRUE(pattern(QSize(8, 8), QImage::Format_RGB32).save(fine));
  // Lives to the end of the test, so the second decode runs while the fault object still exists
  // and shows that another file is not affected. It needs a name: an unnamed temporary would be
  // gone before the first decode.
  const test::InjectedPngAbort fault;
  const Outcome<DecodeResult> lost = decodePictureOutside(aborting);
  ASSERT_FALSE(lost);
  EXPECT_EQ(lost.failure().number, err::InvalidFileFormat);
  EXPECT_EQ(lost.failure().text, QStringLiteral("The file could not be read: its reader stopped (Aborted)."));
  const Outcome<DecodeResult> next = decodePictureOutside(fine);
  ASSERT_TRUE(next) << next.failure().text.toStdString();
  EXPECT_EQ(next->picture.size(), QSize(8, 8));
}

// A camera-sized JPEG whose sides libjpeg cannot divide by eight exactly is
// brought to the size asked by Qt's smooth scaling, which hands its parts to
// Qt's thread pool: under a data limit too small for that many thread
// stacks the workers never start, and the helper used to wait for them
// until its time limit.
TEST(PictureDecode, AJpegScaledOnQtsThreadPoolIsMadeUnderATightDataLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "helpers run without memory limits under AddressSanitizer";
#endif
  QTemporaryDir folder;
  // Decoded at four bytes a pixel this takes 4001 * 3001 * 4 bytes, about 46 MiB, which fits into
  // the 120 MiB allowed below.
  QImage photo(4001, 3001, QImage::Format_RGB32);
  photo.fill(QColor(30, 140, 220));
  const QString path = folder.filePath(QStringLiteral("photo.jpg"));
  ASSERT_TRUE(photo.save(path, "JPEG", 90));
  DecodeRequest request;
  request.path = path;
  request.renderSize = QSize(1000, 1000);
  // The helper is started by hand here, so that the test can give it limits of its own. The time
  // limit turns a helper that waits for ever into a failure this test can report.
  HelperLimits limits;
  limits.dataBytes = kTightDataBytes;
  limits.timeLimitMs = 20000;
  HelperProcess helper;
  DecodeAnswerReader answer;
  bool fed = true;
  // feed stands before && so that it runs for every piece; the other way round, the first refusal
  // would leave later output untaken. fed stays false once any piece is refused.
  QObject::connect(&helper, &HelperProcess::outputReady, &helper,
                   [&] { fed = answer.feed(helper.takeOutput()) && fed; });
  helper.start(*helperExecutable(), {kDecodeHelperArgument}, encodeDecodeRequest(request), limits);
  helper.waitForEnd();
  // Takes whatever came in after the last outputReady; without it the end of the answer could be
  // missing.
  fed = answer.feed(helper.takeOutput()) && fed;
  // Checked from the outside in: whether the helper ran, how it ended, whether its answer is
  // whole, and only then what it says.
  ASSERT_FALSE(helper.failure()) << helper.failure()->text.toStdString();
  EXPECT_EQ(helper.exitCode(), 0) << helper.takeErrorOutput().toStdString();
  ASSERT_TRUE(fed && answer.complete());
  const Outcome<DecodeResult> decoded = answer.take();
  ASSERT_TRUE(decoded) << decoded.failure().text.toStdString();
  EXPECT_EQ(decoded->decodedSize, QSize(4001, 3001));
  // Width is the tighter side: 3001 * 1000 / 4001 is 750.06, so 750 rows.
  ASSERT_EQ(decoded->picture.size(), QSize(1000, 750));
  // The photo is one flat colour, so any pixel will do; the margin of 3 allows for JPEG rounding.
  // A picture of the right size that was never filled in would fail here.
  EXPECT_LE(std::abs(qBlue(decoded->picture.pixel(5, 5)) - 220), 3);
}

TEST(PictureDecode, CancelledAtOnce) {
  QTemporaryDir folder;
  // The file must take much longer than 50 ms to decode, or the decode would end before it is
  // cancelled.
  const QString bomb =
      test::writeFile(folder.filePath(QStringLiteral("bomb.jpg")), test::scanBombJpeg(QSize(2048, 2048), 10000));
  PictureDecode decode;
  DecodeRequest request;
  request.path = bomb;
  decode.start(request);
  ASSERT_TRUE(decode.busy());
  // Timers fire only once the event loop runs, so finished is already connected to the loop's quit
  // when the cancel comes.
  QTimer::singleShot(50, &decode, [&decode] { decode.cancel(); });
  QEventLoop loop;
  QObject::connect(&decode, &PictureDecode::finished, &loop, &QEventLoop::quit);
  // A guard against hanging: if finished never comes, the loop still ends, and the busy check
  // below then fails.
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_FALSE(decode.busy());
  EXPECT_EQ(decode.result().errorNumber(), err::Cancelled);
}

// An answer read as it arrives, in pieces of any size, is the answer; bytes
// that cannot be one are refused.
TEST(DecodeProtocol, AnswersArriveInAnyPieces) {
  // The fields are given telling values, so one that is lost on the way shows. The file
  // information is a failure inside a successful answer, which must survive the trip as well.
  DecodeResult result;
  result.picture = pattern(QSize(13, 7), QImage::Format_Indexed8);
  result.storedBits = 8;
  result.decodedSize = QSize(26, 14);
  result.fileInfo = Outcome<ImageFileInfo>(Failure::of(err::NoCodec, QStringLiteral("no reader")));
  result.mask = QImage(13, 7, QImage::Format_Mono);
  result.mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  // QImage does not clear its memory, so the mask is filled before single bits are set. The loop
  // sets x = 0, 3, 6, 9 and 12 in rows 0, 3, 6, 2 and 5, all within the seven rows.
  result.mask.fill(0);
  for (int x = 0; x < 13; x += 3) result.mask.setPixel(x, x % 7, 1);
  result.count = 7;
  // The length is given because the data begin with a zero byte, where a plain C string would end;
  // 19 counts the 18 characters and the closing zero.
  result.data = QByteArray("\0\0\1\0 the data part", 19);
  auto pixels = [](const QImage& picture) {
    // Whole rows are sent, padding included: QImage aligns rows to four bytes, so the 13 x 7
    // picture takes 16 * 7 = 112 bytes and the mask 4 * 7 = 28.
    return QByteArray(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
  };
  // The order is fixed: the encoded head, the picture's rows, the mask's rows, then the data. The
  // head does not contain the pixels or the data, so the sender has to append them.
  const QByteArray bytes = encodeDecodeAnswer(result) + pixels(result.picture) + pixels(result.mask) + result.data;
  // Pieces of one byte split every number in the head, and pieces of five cross the borders
  // between parts. mid() shortens the last piece when fewer bytes are left.
  for (const int piece : {1, 5, 4096}) {
    DecodeAnswerReader reader;
    for (qsizetype at = 0; at < bytes.size(); at += piece) ASSERT_TRUE(reader.feed(bytes.mid(at, piece)));
    ASSERT_TRUE(reader.complete()) << piece;
    const Outcome<DecodeResult> answer = reader.take();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->picture, result.picture);
    EXPECT_EQ(answer->mask, result.mask);
    EXPECT_EQ(answer->storedBits, 8);
    EXPECT_EQ(answer->decodedSize, QSize(26, 14));
    // Two questions: whether file information was sent at all, then which failure it holds.
    ASSERT_TRUE(answer->fileInfo);
    EXPECT_EQ(answer->fileInfo->errorNumber(), err::NoCodec);
    EXPECT_EQ(answer->count, 7);
    EXPECT_EQ(answer->data, result.data);
  }
  // Data alone, without picture or mask (an icon group's file).
  DecodeResult dataOnly;
  dataOnly.data = result.data;
  DecodeAnswerReader ofData;
  ASSERT_TRUE(ofData.feed(encodeDecodeAnswer(dataOnly) + dataOnly.data));
  ASSERT_TRUE(ofData.complete());
  EXPECT_EQ(ofData.take()->data, dataOnly.data);

  DecodeAnswerReader tooLong;
  // One byte more than the head announces is refused, even though all before it was good.
  EXPECT_FALSE(tooLong.feed(bytes + "x"));
  DecodeAnswerReader nonsense;
  EXPECT_FALSE(nonsense.feed(QByteArray("\xFF\xFF\xFF\xFF", 4)));
  DecodeAnswerReader cutShort;
  // An answer that lacks its last byte is no error to feed, since more could still arrive. Only
  // complete() tells, so a caller has to ask it once the output has ended.
  EXPECT_TRUE(cutShort.feed(bytes.left(bytes.size() - 1)));
  EXPECT_FALSE(cutShort.complete());
}

}  // namespace
}  // namespace gw::imaging
