#include "app/launcher/LightOptions.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "icons/resources/IconHeaderText.h"
#include "icons/resources/ResourceIndex.h"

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

// The file's bytes mapped read-only: only the pages the reader looks at are
// read from disk.
class MappedBytes {
 public:
  MappedBytes(int fd, off_t size) : size_(size) {
    if (size > 0) data_ = mmap(nullptr, std::size_t(size), PROT_READ, MAP_PRIVATE, fd, 0);
  }
  ~MappedBytes() {
    if (data_ != MAP_FAILED) munmap(data_, std::size_t(size_));
  }
  MappedBytes(const MappedBytes&) = delete;
  MappedBytes& operator=(const MappedBytes&) = delete;

  bool isMapped() const { return size_ == 0 || data_ != MAP_FAILED; }
  ByteReader reader() const {
    if (data_ == MAP_FAILED) return {};
    return ByteReader(static_cast<const unsigned char*>(data_), size_);
  }

 private:
  void* data_ = MAP_FAILED;
  off_t size_;
};

// The number of icon groups, as the options module counts them: 0 for a
// file that is not a program or library or whose resources are malformed.
std::optional<int> countIcons(const char* path) {
  const RegularFile file(path);
  if (!file.isOpen()) return std::nullopt;
  const MappedBytes bytes(file.fd(), file.size());
  if (!bytes.isMapped()) return std::nullopt;
  const ResourceReading reading = readProgramResources(bytes.reader());
  std::printf("%zu\n", reading ? reading.index.groups.size() : std::size_t(0));
  return 0;
}

// The options module describes a file from its icon header when the last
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

std::optional<int> describeIcon(const char* path) {
  if (!isIconHeaderPath(path)) return std::nullopt;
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
  if (std::strcmp(argv[1], "--info") == 0) return describeIcon(argv[2]);
  return std::nullopt;
}

}  // namespace gw
