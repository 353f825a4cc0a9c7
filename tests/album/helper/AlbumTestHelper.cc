// The thumbnail helper of the isolation tests: the program's own helper
// loop with the thumbnail cache, except for files whose names ask for a
// crash, a hang or endless allocation. With ALBUM_TEST_HELPER_LOG set, it
// adds the name of each file it is asked for to that file, one a line.

#include <csignal>
#include <cstring>
#include <thread>
#include <vector>

#include <QFile>

#include "album/ThumbnailCache.h"
#include "album/ThumbnailHelper.h"
#include "album/ThumbnailMaker.h"
#include "imaging/magick/MagickLibraryBackend.h"
#include "imaging/heif/HeifFamilyLibraryBackend.h"
#include "platform/Paths.h"
#include "platform/WindowlessApplication.h"

int main(int argc, char** argv) {
  (void)argc;
  // The application of the program's own helpers, so that their limits are tried with it.
  const gw::WindowlessApplication application(argv[0], gw::WindowlessPlatform::Offscreen);
  // The Magick++ coders and the HEIF family's codecs linked in, as in the
  // test programs, rather than the program's modules.
  gw::imaging::useLinkedMagickBackend();
  gw::imaging::useLinkedHeifFamilyBackend();
  const gw::ThumbnailCache cache;
  const gw::ThumbnailMaker maker(&cache);
  return gw::serveThumbnailRequests([&maker](const gw::ThumbnailJob& job) {
    const QString name = gw::fileNameOfPath(job.path);
    if (const QString log = qEnvironmentVariable("ALBUM_TEST_HELPER_LOG"); !log.isEmpty()) {
      QFile asked(log);
      if (asked.open(QIODevice::Append)) asked.write(name.toUtf8() + '\n');
    }
    if (name.contains(QLatin1String("crash"))) std::raise(SIGSEGV);
    if (name.contains(QLatin1String("hang")))
      while (true) std::this_thread::sleep_for(std::chrono::seconds(1));
    if (name.contains(QLatin1String("hog"))) {
      std::vector<char*> blocks;
      while (true) {
        char* block = new char[64 << 20];
        std::memset(block, 1, 64 << 20);
        blocks.push_back(block);
      }
    }
    return maker.make(job);
  });
}
