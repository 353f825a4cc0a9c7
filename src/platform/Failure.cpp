/*
 * Turns an error number into its text: a number with wording of its own first, then the imaging
 * range, then one generic text for what is left.
 */
#include "platform/Failure.h"

namespace gw {

QString standardErrorText(int number) {
  switch (number) {
    case err::OutOfMemory: return QStringLiteral("Out of memory");
    case err::FileNotFound: return QStringLiteral("File not found");
    case err::DiskNotReady: return QStringLiteral("Disk not ready");
    case err::PathFileAccess: return QStringLiteral("Path/File access error");
    case err::PathNotFound: return QStringLiteral("Path not found");
    case err::InvalidFileFormat: return QStringLiteral("Invalid file format");
    case err::InvalidPropertyValue: return QStringLiteral("Invalid property value");
    case err::InvalidPicture: return QStringLiteral("Invalid picture");
    case err::Cancelled: return QStringLiteral("Cancel was selected.");
    case err::NotAnImage: return QStringLiteral("Invalid file format: the data is not a decodable image");
    case err::NoCodec: return QStringLiteral("Format not supported");
    case err::ScannerBusy: return QStringLiteral("Scanner not ready");
    case err::ScannerFailure: return QStringLiteral("Scanner failure");
    case err::ScanCancelled: return QStringLiteral("Scan cancelled");
    default: break;
  }
  // Reached only by numbers without a case above: 20009 has its own text, while 20007 gives
  // "Imaging error 20007". The scanner numbers from 20079 lie past ImagingLast, 20062, so without
  // their cases they would get the generic text below, as 20063 does.
  if (number >= err::ImagingFirst && number <= err::ImagingLast) return QStringLiteral("Imaging error %1").arg(number);
  return QStringLiteral("Application-defined or object-defined error");
}

}  // namespace gw
