/*
 * Finds the program's own files by building candidate folders from the running executable's path
 * and testing each for a regular file. The folder relative to the executable is joined and tidied
 * as text alone, so it need not exist, and it is searched before the executable's own folder.
 * Nothing is cached: each lookup reads the executable's path again.
 */
#include "platform/loader/ProgramFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace gw {

namespace {

// The executable's folder, from /proc/self/exe; "." when it cannot be read.
std::string executableFolder() {
  char path[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from the returned length.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  const std::string executable(path, std::size_t(length));
  const std::size_t slash = executable.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : executable.substr(0, slash);
}

// The folder with "name/.." steps taken: "/usr/bin/../lib/x" -> "/usr/lib/x".
std::string cleanFolder(const std::string& folder) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The last part has no slash after it: end becomes the size, and start then passes it and ends
  // the loop.
  while (start <= folder.size()) {
    const std::size_t end = std::min(folder.find('/', start), folder.size());
    const std::string part = folder.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string clean;
  for (const std::string& part : parts) clean += '/' + part;
  return clean.empty() ? "/" : clean;
}

bool isFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::vector<std::string> programFolders() {
  const std::string executable = executableFolder();
  const std::string installed = cleanFolder(executable + '/' + GLYPHWORK_MODULE_FOLDER_FROM_BIN);
  // One entry when both are the same folder, so no path is tried twice.
  if (installed == executable) return {executable};
  return {installed, executable};
}

std::string findProgramFile(const char* fileName, std::string* tried) {
  for (const std::string& folder : programFolders()) {
    const std::string path = (folder == "/" ? folder : folder + '/') + fileName;
    if (isFile(path)) return path;
    if (tried) *tried += (tried->empty() ? "" : ", ") + path;
  }
  return {};
}

}  // namespace gw
