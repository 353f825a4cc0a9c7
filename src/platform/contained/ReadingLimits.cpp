#include "platform/contained/ReadingLimits.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace gw {

DecodeTimeLimit::DecodeTimeLimit() {
  // A disposition or mask inherited from whoever started the program must
  // not keep the alarm from ending the process.
  ::signal(SIGALRM, SIG_DFL);
  sigset_t alarmOnly;
  sigemptyset(&alarmOnly);
  sigaddset(&alarmOnly, SIGALRM);
  ::pthread_sigmask(SIG_UNBLOCK, &alarmOnly, nullptr);
  ::alarm(unsigned(decodingLimits().timeLimitMs / 1000));
}

DecodeTimeLimit::~DecodeTimeLimit() { ::alarm(0); }

std::string helperStoppedText(int signal) {
  if (signal == SIGALRM) return tookTooLongText(decodingLimits().timeLimitMs);
  return stoppedBySignalText(signal);
}

}  // namespace gw
