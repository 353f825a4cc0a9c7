#include "app/launcher/LightOptions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "icons/resources/FileBytes.h"
#include "icons/resources/IconHeaderText.h"
#include "icons/resources/ImageInformationText.h"
#include "icons/resources/ProgramFileIndex.h"
#include "icons/resources/ResourceIndex.h"
#include "imaging/MemoryBudget.h"
#include "imaging/headers/PictureHeader.h"

namespace gw {

namespace {

// A regular file opened read-only, closed when it goes. The path is tested
// before it is opened, so a pipe or a device is never opened.
class RegularFile {
 public:
  explicit RegularFile(const char* path) {
    struct stat info {};
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return;
    fd_ = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ >= 0 && (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) close();
    if (fd_ >= 0) size_ = info.st_size;
  }
  ~RegularFile() { close(); }
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  off_t size() const { return size_; }

 private:
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
  off_t size_ = 0;
};

// The number of icon groups, as the options executable counts them: 0 for a
// file that is not a program or library or whose resources are malformed.
std::optional<int> countIcons(const char* path) {
  // Read, not mapped: a mapped file that shrinks under the reader kills it.
  // Only the pages of the headers and the resource directory are read.
  FilePages file = FilePages::open(path);
  const ProgramFileIndex indexed = indexProgramFile(file, kMemoryBudgetBytes);
  if (indexed.error != FileBytes::Error::None) return std::nullopt;
  const ResourceReading& reading = indexed.resources;
  std::printf("%zu\n", reading ? reading.index.groups.size() : std::size_t(0));
  return 0;
}

// The options executable describes a file from its icon header when the last
// three characters of its path are "ico" in any case and its name is not
// exactly three characters long. Names beyond ASCII are left to it, as it
// counts characters, not bytes.
bool isIconHeaderPath(std::string_view path) {
  for (const char c : path)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  if (path.size() < 3) return false;
  const std::string_view last = path.substr(path.size() - 3);
  for (std::size_t i = 0; i < 3; ++i)
    if ((last[i] | 0x20) != "ico"[i]) return false;
  const std::size_t slash = path.rfind('/');
  const std::size_t nameLength = slash == std::string_view::npos ? path.size() : path.size() - slash - 1;
  return nameLength != 3;
}

// A PNG, JPEG, GIF, BMP, WebP or ICO picture whose header tells its size
// and bits, within the pixel limit, described as the album describes it.
std::optional<int> describePicture(const char* path) {
  const RegularFile file(path);
  if (!file.isOpen() || file.size() == 0) return std::nullopt;
  const std::optional<PictureFacts> facts = readPictureHeader(file.fd());
  constexpr std::int64_t kMaxPixels = kMemoryBudgetBytes / 4;
  if (!facts || facts->width <= 0 || facts->height <= 0 || facts->width > kMaxPixels || facts->height > kMaxPixels ||
      facts->width * facts->height > kMaxPixels)
    return std::nullopt;
  const std::string line =
      imageInformationText(int(facts->width), int(facts->height), facts->bitsPerPixel, file.size());
  std::printf("%s\n", line.c_str());
  return 0;
}

std::optional<int> describeIcon(const char* path) {
  const RegularFile file(path);
  if (!file.isOpen()) return std::nullopt;
  unsigned char header[kIconHeaderBytesRead];
  std::int64_t got = 0;
  while (got < kIconHeaderBytesRead) {
    const ssize_t n = read(file.fd(), header + got, std::size_t(kIconHeaderBytesRead - got));
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    got += n;
  }
  const IconHeaderText line = describeIconHeaderBytes(ByteReader(header, got), file.size());
  if (line.overflow) return std::nullopt;
  std::printf("%s\n", line.text.c_str());
  return 0;
}

}  // namespace

std::optional<int> runLightOption(int argc, char** argv) {
  if (argc != 3) return std::nullopt;
  if (std::strcmp(argv[1], "--count-icons") == 0) return countIcons(argv[2]);
  if (std::strcmp(argv[1], "--info") == 0)
    return isIconHeaderPath(argv[2]) ? describeIcon(argv[2]) : describePicture(argv[2]);
  return std::nullopt;
}

}  // namespace gw
