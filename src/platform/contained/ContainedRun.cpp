#include "platform/contained/ContainedRun.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/contained/StopSignals.h"

extern char** environ;

namespace gw {

namespace {

// Set in the environment of the child: it runs the work itself.
constexpr char kContainedVariable[] = "GLYPHWORK_CONTAINED_COMMAND";

// This process's environment with the child's settings in place of any of
// the same name.
std::vector<std::string> childEnvironment() {
  const std::vector<EnvironmentSetting> added = containedEnvironment();
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    bool replaced = false;
    for (const EnvironmentSetting& setting : added) {
      const std::size_t length = std::strlen(setting.name);
      replaced = replaced || (std::strncmp(*entry, setting.name, length) == 0 && (*entry)[length] == '=');
    }
    if (!replaced) entries.emplace_back(*entry);
  }
  for (const EnvironmentSetting& setting : added) entries.push_back(std::string(setting.name) + '=' + setting.value);
  return entries;
}

std::vector<char*> pointersOf(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

int reap(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// Waits for the child's end, at most timeLimitMs when it is positive; the
// wait status, or nullopt when the child outlasted it (it is then killed).
std::optional<int> waitWithin(pid_t child, int timeLimitMs) {
  if (timeLimitMs <= 0) return reap(child);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeLimitMs);
  // A pidfd becomes readable when the child ends; without one (an old
  // kernel) the child is asked every few milliseconds.
  const int pidfd = int(::syscall(SYS_pidfd_open, child, 0));
  std::optional<int> status;
  for (;;) {
    const long long left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    if (pidfd >= 0) {
      struct pollfd ended {pidfd, POLLIN, 0};
      if (::poll(&ended, 1, int(left)) > 0) {
        status = reap(child);
        break;
      }
    } else {
      int now = 0;
      if (::waitpid(child, &now, WNOHANG) == child) {
        status = now;
        break;
      }
      ::usleep(5000);
    }
  }
  if (pidfd >= 0) ::close(pidfd);
  if (status) return status;
  ::kill(child, SIGKILL);
  reap(child);
  return std::nullopt;
}

int reportFailure(const std::string& subject, const std::string& text, int failedCode) {
  std::fprintf(stderr, "glyphwork: %s: %s\n", subject.c_str(), text.c_str());
  std::fflush(stderr);
  return failedCode;
}

}  // namespace

bool runningContained() {
  const char* value = std::getenv(kContainedVariable);
  return value && std::strcmp(value, "1") == 0;
}

std::vector<EnvironmentSetting> containedEnvironment() {
  std::vector<EnvironmentSetting> settings{{kContainedVariable, "1"}};
  for (const EnvironmentSetting& setting : kDecodingEnvironment) settings.push_back(setting);
  return settings;
}

int runContained(const std::string& program, const std::vector<std::string>& arguments,
                 const ContainmentOptions& options, const std::string& subject, int failedCode) {
  // Everything the child needs is made before fork: it only execs.
  std::vector<std::string> argumentStrings = arguments;
  std::vector<std::string> environmentStrings = childEnvironment();
  const std::vector<char*> argv = pointersOf(argumentStrings);
  const std::vector<char*> envp = pointersOf(environmentStrings);
  const std::string cannotStart = "glyphwork: " + subject + ": the program's helper could not start: " + program + "\n";
  std::fflush(nullptr);
  // A stop signal that comes before it can be passed on waits until it can.
  sigset_t stops, previousMask;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  if (options.forwardStopSignals) ::sigprocmask(SIG_BLOCK, &stops, &previousMask);
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) {
    if (options.forwardStopSignals) ::sigprocmask(SIG_SETMASK, &previousMask, nullptr);
    limitThisChild(options.limits);
    // The parent may have ended before the child asked to die with it.
    if (::getppid() != parent) ::_exit(failedCode);
    ::execve(program.c_str(), argv.data(), envp.data());
    (void)!::write(STDERR_FILENO, cannotStart.data(), cannotStart.size());
    ::_exit(failedCode);
  }
  const int forkError = errno;
  std::optional<int> status;
  {
    std::optional<StopSignalForwarding> forwarding;
    if (options.forwardStopSignals && child > 0) forwarding.emplace(child);
    if (options.forwardStopSignals) ::sigprocmask(SIG_SETMASK, &previousMask, nullptr);
    if (child < 0)
      return reportFailure(subject, std::string("the program's helper could not start: ") + std::strerror(forkError),
                           failedCode);
    status = waitWithin(child, options.limits.timeLimitMs);
  }
  if (!status) return reportFailure(subject, tookTooLongText(options.limits.timeLimitMs), failedCode);
  // A reader of the output that went away is no fault of the file: the
  // run ends as a program in a pipeline ends then, without a message.
  if (WIFSIGNALED(*status) && WTERMSIG(*status) == SIGPIPE) return 128 + SIGPIPE;
  if (WIFSIGNALED(*status)) return reportFailure(subject, helperStoppedText(WTERMSIG(*status)), failedCode);
  const int code = WEXITSTATUS(*status);
  if (code == kHelperOutOfMemoryExit) return reportFailure(subject, neededTooMuchMemoryText(), failedCode);
  return code;
}

}  // namespace gw
