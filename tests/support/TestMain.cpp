// The main of every test executable: a QApplication on the offscreen
// platform, the Magick++ backend linked in, the program built with the
// tests as the helper that decodes files from outside, and fresh
// configuration, data and cache folders for each test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "imaging/magick/MagickLibraryBackend.h"
#include "imaging/heif/HeifFamilyLibraryBackend.h"
#include "platform/HelperExecutable.h"

namespace {

class FreshUserFolders : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    folders_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", (folders_->path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (folders_->path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (folders_->path() + QStringLiteral("/cache")).toLocal8Bit());
    qputenv("HOME", (folders_->path() + QStringLiteral("/home")).toLocal8Bit());
  }
  void OnTestEnd(const testing::TestInfo&) override { folders_.reset(); }

 private:
  std::unique_ptr<QTemporaryDir> folders_;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Glyphwork 95"));
  // Tests link Magick++ and the HEIF family's codecs themselves instead of
  // opening the program's modules.
  gw::imaging::useLinkedMagickBackend();
  gw::imaging::useLinkedHeifFamilyBackend();
  gw::useHelperExecutable(QString::fromUtf8(GLYPHWORK_PROGRAM));
  testing::UnitTest::GetInstance()->listeners().Append(new FreshUserFolders);
  return RUN_ALL_TESTS();
}
