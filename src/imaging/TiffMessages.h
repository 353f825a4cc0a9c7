#pragma once
// libtiff keeps one error and one warning handler for the whole process, and
// three users of libtiff share it here: Magick++'s TIFF coder, Qt's TIFF
// plugin and our TIFF writer. Magick++'s coder installs handlers that report
// into the exception of the read in progress on that thread; called later
// from Qt's plugin they report into a stale exception and abort the program.
// So the program owns the handlers: ownTiffMessages() has Magick++ register
// its TIFF coder first (it installs its handlers once, on registration) and
// then puts ours in place, which only log. Each reader still learns of a
// damaged file from libtiff's return values.

namespace gw::imaging {

// Idempotent and thread-safe; called before any use of libtiff.
void ownTiffMessages();

}  // namespace gw::imaging
