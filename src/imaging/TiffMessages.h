#pragma once
// libtiff keeps one error and one warning handler for the whole process, and
// three users of libtiff share it here: Magick++'s TIFF coder, Qt's TIFF
// plugin and our TIFF writer. Magick++'s coder installs handlers that report
// into the exception of the read in progress on that thread; called later
// from Qt's plugin they report into a stale exception and abort the program.
// So the program owns the handlers: ours only log, and they are put in place
// at start-up and again right after the Magick++ module has registered its
// TIFF coder (which installs its handlers once, on registration). Each
// reader still learns of a damaged file from libtiff's return values.

namespace gw::imaging {

// Puts the program's handlers in place; thread-safe, and cheap to repeat.
void ownTiffMessages();

}  // namespace gw::imaging
