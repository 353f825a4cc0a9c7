#pragma once
// A failure with the program's error number and its text, and the Outcome
// that routines return instead of throwing across a routine's boundary.

#include <QString>
#include <utility>
#include <variant>

namespace gw {

// Error numbers the program tests (classic runtime errors and the imaging
// component's numbers).
namespace err {
inline constexpr int OutOfMemory = 7;
inline constexpr int FileNotFound = 53;
inline constexpr int DiskNotReady = 71;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int InvalidFileFormat = 321;
inline constexpr int InvalidPropertyValue = 380;
inline constexpr int InvalidPicture = 481;
inline constexpr int Cancelled = 32755;
inline constexpr int ImagingFirst = 20000;
inline constexpr int DecodeRefused = 20007;
inline constexpr int NotAnImage = 20009;
inline constexpr int DecodeRefused2 = 20010;
inline constexpr int NoCodec = 20016;
inline constexpr int ImagingLast = 20062;
inline constexpr int ScannerBusy = 20079;
inline constexpr int ScannerFailure = 20080;
inline constexpr int ScanCancelled = 20090;
}  // namespace err

// The standard text of an error number ("File not found", ...), or a
// generic text for numbers without one.
QString standardErrorText(int number);

struct Failure {
  int number = 0;
  QString text;

  // A failure with the standard text of its number.
  static Failure of(int number) { return {number, standardErrorText(number)}; }
  static Failure of(int number, QString text) { return {number, std::move(text)}; }
};

struct Done {};

// Either a value or the failure that prevented it.
template <class T>
class Outcome {
 public:
  Outcome(T value) : state_(std::move(value)) {}
  Outcome(Failure failure) : state_(std::move(failure)) {}

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }
  const T& value() const& { return std::get<T>(state_); }
  T& value() & { return std::get<T>(state_); }
  T&& value() && { return std::get<T>(std::move(state_)); }
  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }
  const Failure& failure() const { return std::get<Failure>(state_); }
  int errorNumber() const { return ok() ? 0 : failure().number; }

 private:
  std::variant<T, Failure> state_;
};

using Status = Outcome<Done>;
inline Status success() { return Done{}; }

}  // namespace gw
