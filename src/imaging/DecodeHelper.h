#pragma once
// The decoding helper mode: the program started with kDecodeHelperArgument
// reads one DecodeRequest from standard input, answers it on standard
// output (DecodeProtocol.h) and ends. The program's main hands the command
// line to runDecodeHelper first and returns its exit code when it gives one.

#include <QStringList>
#include <functional>
#include <optional>

#include "imaging/DecodeRequest.h"

namespace gw::imaging {

inline const QString kDecodeHelperArgument = QStringLiteral("--decode-helper");

// The answer to one request, made in this process (the helper's work).
Outcome<DecodeResult> answerDecodeRequest(const DecodeRequest& request);

using DecodeAnswerer = std::function<Outcome<DecodeResult>(const DecodeRequest&)>;

// The exit code of a helper run when arguments (program first) ask for the
// decoding helper; nullopt otherwise. answerer makes the answer: the icon
// requests are answered by the icon reader, above this subsystem
// (icons/IconDecodeService.h).
std::optional<int> runDecodeHelper(const QStringList& arguments, const DecodeAnswerer& answerer = answerDecodeRequest);

}  // namespace gw::imaging
