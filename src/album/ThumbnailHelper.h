#pragma once
// The helper mode of the program: the album's thumbnail helper processes
// are the program itself started with kThumbnailHelperArgument. main()
// calls runThumbnailHelper first and returns its exit code when it gives
// one.

#include <QStringList>
#include <functional>
#include <optional>

#include "album/ThumbnailJob.h"

namespace gw {

inline const QString kThumbnailHelperArgument = QStringLiteral("--thumbnail-helper");

// The exit code of a helper run when args (the whole command line, program
// first) ask for helper mode; nullopt otherwise.
std::optional<int> runThumbnailHelper(const QStringList& args);

// Set in the environment of every helper the album starts; a helper never
// starts helpers of its own.
inline constexpr char kThumbnailHelperEnvironment[] = "GLYPHWORK_THUMBNAIL_HELPER";

// Answers requests from standard input until it closes: each request is
// made by make and its response written to what was standard output, which
// is kept private (the process's standard output then goes to standard
// error, so no library's chatter can break a response). Returns the exit
// code.
int serveThumbnailRequests(const std::function<ThumbnailResult(const ThumbnailJob&)>& make);

}  // namespace gw
