#include "album/FileUri.h"

namespace gw {

namespace {

// The characters GLib keeps in a path: letters, digits and
// "!$&'()*+,-./:=@_~"; every other byte, space and all bytes above 127
// included, is written as %XX. Written here because Qt's URL encoding keeps
// a different set (";", "[" and "]" among them).
bool keptInPath(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  for (const char kept : "!$&'()*+,-./:=@_~")
    if (kept != '\0' && c == static_cast<unsigned char>(kept)) return true;
  return false;
}

}  // namespace

QByteArray fileUriOf(const QByteArray& absoluteName) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  QByteArray uri("file://");
  uri.reserve(uri.size() + absoluteName.size() * 3);
  for (const char byte : absoluteName) {
    const auto c = static_cast<unsigned char>(byte);
    if (keptInPath(c)) {
      uri.append(byte);
    } else {
      uri.append('%');
      uri.append(kHex[c >> 4]);
      uri.append(kHex[c & 0xF]);
    }
  }
  return uri;
}

}  // namespace gw
