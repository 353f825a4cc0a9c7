#pragma once
// Which executable runs the program's helper modes (the album's thumbnail
// helpers, the decoding helper, contained script options). Every helper the
// program starts is this executable started by exec: nothing here forks
// without exec.

#include <QString>
#include <optional>

namespace gw {

// The executable to start for a helper mode; nullopt when this process
// knows none (a program that does not answer the helper modes).
std::optional<QString> helperExecutable();

// This process's own executable answers the helper modes (a benchmark that
// serves them itself): helperExecutable() is then this executable.
void answerHelperModesHere();

// Another executable answers them (tests and benchmarks, which start the
// program they were built with).
void useHelperExecutable(const QString& path);

}  // namespace gw
