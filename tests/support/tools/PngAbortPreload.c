/* A fault injected into libpng for the tests: loaded with LD_PRELOAD, it
 * makes png_read_info abort the process once a file whose name ends in
 * PNG_ABORT_MARKER (by default "abort-in-libpng.png") has been opened.
 * Every other file reads as usual. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>

static int markedFileOpened = 0;

static void note(const char* path) {
  const char* marker = getenv("PNG_ABORT_MARKER");
  if (!marker || !*marker) marker = "abort-in-libpng.png";
  const size_t length = path ? strlen(path) : 0;
  const size_t markerLength = strlen(marker);
  if (length >= markerLength && strcmp(path + length - markerLength, marker) == 0) markedFileOpened = 1;
}

#define OPENER(name, ...)                                   \
  typedef int (*name##_type)(__VA_ARGS__);                  \
  static name##_type next_##name(void) {                    \
    static name##_type next = 0;                            \
    if (!next) next = (name##_type)dlsym(RTLD_NEXT, #name); \
    return next;                                            \
  }

OPENER(open, const char*, int, ...)
OPENER(open64, const char*, int, ...)
OPENER(openat, int, const char*, int, ...)
OPENER(openat64, int, const char*, int, ...)

static mode_t modeOf(int flags, va_list arguments) {
  return (flags & O_CREAT) || (flags & __O_TMPFILE) == __O_TMPFILE ? (mode_t)va_arg(arguments, int) : 0;
}

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  note(path);
  return next_open()(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  note(path);
  return next_open64()(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  note(path);
  return next_openat()(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  note(path);
  return next_openat64()(folder, path, flags, mode);
}

typedef void (*png_read_info_type)(void*, void*);

void png_read_info(void* png, void* info) {
  if (markedFileOpened) abort();
  static png_read_info_type next = 0;
  /* libpng may come with a library opened by dlopen, outside the global
     scope RTLD_NEXT searches: ask the loaded libpng itself. */
  if (!next) {
    void* libpng = dlopen("libpng16.so.16", RTLD_NOW | RTLD_NOLOAD);
    next = (png_read_info_type)dlsym(libpng ? libpng : RTLD_NEXT, "png_read_info");
  }
  if (!next) abort();
  next(png, info);
}
