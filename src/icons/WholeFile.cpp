/*
 * Reads files through FileBytes and turns its error codes into the program's failures, with the
 * whole-file read capped by the memory budget.
 */
#include "icons/WholeFile.h"

#include <QFile>

#include "imaging/MemoryBudget.h"

namespace gw {

std::optional<Failure> readFailure(FileBytes::Error error) {
  const QString why = QString::fromUtf8(FileBytes::describe(error));
  switch (error) {
    // None gives nullopt, so callers can test the result directly as "did it fail".
    case FileBytes::Error::None: return std::nullopt;
    case FileBytes::Error::Missing: return Failure::of(err::FileNotFound);
    case FileBytes::Error::NotAFile:
    case FileBytes::Error::Unreadable: return Failure::of(err::PathFileAccess);
    case FileBytes::Error::TooLarge: return Failure::of(err::OutOfMemory, why);
    case FileBytes::Error::Changed: return Failure::of(err::PathFileAccess, why);
  }
  // Reached only by a value outside the cases above, which still counts as a failure.
  return Failure::of(err::PathFileAccess);
}

namespace {

Outcome<FileBytes> inProgramNumbers(FileBytes file) {
  if (std::optional<Failure> failure = readFailure(file.error())) return *failure;
  return file;
}

}  // namespace

Outcome<FileBytes> readWholeFile(const QString& path) {
  // The encoded name is a temporary that lives until the call returns, so its pointer must not be
  // kept longer.
  return inProgramNumbers(FileBytes::read(QFile::encodeName(path).constData(), kMemoryBudgetBytes));
}

Outcome<FileBytes> readFileStart(const QString& path, qint64 length) {
  return inProgramNumbers(FileBytes::readStart(QFile::encodeName(path).constData(), length));
}

}  // namespace gw
