/*
 * A fixed list of error numbers decides the answer; a number that is not on it gives false.
 */
#include "imaging/Undecodable.h"

#include "platform/Failure.h"

namespace gw::imaging {

bool isUndecodable(int errorNumber) {
  switch (errorNumber) {
    case err::InvalidPicture:
    case err::InvalidFileFormat:
    case err::DecodeRefused:
    case err::NotAnImage:
    case err::DecodeRefused2:
    case err::NoCodec: return true;
    default: return false;
  }
}

}  // namespace gw::imaging
