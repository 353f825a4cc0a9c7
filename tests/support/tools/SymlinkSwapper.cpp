// The attacker of the write-race tests: watches a folder it can write in and,
// whenever a file named like the program's temporaries appears there, moves
// it away and puts a symbolic link to the victim file under its name.
//
//   symlink_swapper FOLDER VICTIM
//
// Prints "ready" once it watches, then works until it is killed; at the end
// of each swap it prints "swapped NAME".

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER VICTIM\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const char* victim = argv[2];
  const int watch = inotify_init1(IN_CLOEXEC);
  if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
    std::perror("inotify");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  alignas(inotify_event) char events[64 * 1024];
  for (;;) {
    const ssize_t got = read(watch, events, sizeof events);
    if (got <= 0) return 1;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      at += ssize_t(sizeof(inotify_event) + event->len);
      if (event->len == 0 || std::strncmp(event->name, ".glyphwork-", 11) != 0) continue;
      const std::string name = folder + "/" + event->name;
      // Only the program's own new files, not this tool's links or spoils.
      struct stat info {};
      if (name.ends_with(".stolen") || lstat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
      if (rename(name.c_str(), (name + ".stolen").c_str()) != 0) continue;
      if (symlink(victim, name.c_str()) != 0) continue;
      std::printf("swapped %s\n", event->name);
      std::fflush(stdout);
    }
  }
}
