#pragma once
// The program-wide values shared between windows: the ones set at start-up
// (most of them mirrors of settings), the album selection, the editor
// hand-over and the refresh flags. One object, owned by the application and
// handed to the windows that read or change it.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "ProgramVersion.h"

namespace gw {

// The album's file-type filter.
enum class FilterMode : qint16 { IconsOnly = 1, ProgramsAndLibraries = 2, AllFiles = 3, ChosenPattern = 4 };

namespace editor {
// The icon editor's tools, in toolbar order.
enum class DrawingTool { Freehand, Line, BoxOutline, BoxFill, CircleOutline, CircleFill, FloodFill, ColorProbe };
// The mouse buttons as the editor numbers them (left 1, right 2, middle 4).
enum class MouseButton { None = 0, Left = 1, Right = 2, Middle = 4 };
}  // namespace editor

inline const QString kProgramVersion = QStringLiteral(GLYPHWORK_VERSION);
inline const QString kAllImagesPattern = QStringLiteral(
    "*.bmp;*.cal;*.jpg;*.eps;*.fax;*.ica;*.img;*.mac;*.msp;*.pct;*.pcx;*.png;*.psd;*.ras;*.tga;*.tif;*.wfx;"
    "*.wmf;*.wpg;*.pcd;*.gif");

struct PrintLayout {
  bool printIconCaption = false;
  qint16 printScale = 0;
  qint32 imageXOffset = 0;
  qint32 imageYOffset = 0;
  qint32 captionXOffset = 0;
  qint32 captionYOffset = 0;
  qint32 xSpacing = 0;
  qint32 ySpacing = 0;
  qint16 imagesPerLine = 0;
  qint16 linesPerPage = 0;
};

struct SharedValues {
  // Set at start-up.
  QString appFolder;    // ends in '/'
  QString albumFolder;  // ends in '/'
  FilterMode filterMode = FilterMode::AllFiles;
  QString filesPattern;
  bool openingScreen = false;
  bool preserveAspectRatio = false;
  quint32 imgBackColor = 0;  // red in the low byte
  bool toolTips = false;
  PrintLayout print;

  // Album selection and listing.
  qint16 selectedSlot = -1;
  QString currentFile;
  qint32 selectedIcon = 0;
  QStringList slotFiles = QStringList(60);
  qint32 iconCount = 0;

  // Editor hand-over and refresh flags.
  QString editFileName;
  bool editNewImage = false;
  bool imageChanged = false;
  bool albumNeedsRefresh = false;
  bool trashEmptied = false;

  // Where the screen capture window sits: false bottom-right, true top-left
  // (toggled by Home, kept between captures while the program runs).
  bool captureWindowAtTopLeft = false;

  // What the icon editor keeps for the whole run, across its openings: the
  // selected tool and the box and mouse button of the last click on its
  // palette (no button before the first click).
  editor::DrawingTool editorTool = editor::DrawingTool::Freehand;
  qint16 editorLastPaletteBox = 0;
  editor::MouseButton editorLastPaletteButton = editor::MouseButton::None;

  // The imaging display mode: images painted dithered (the print preview's
  // "Use dithered colors" and its printing switch it, for the whole run).
  bool ditheredPainting = false;

  // The file named on the command line, if any.
  QString commandLineFile;

  // False while the main window's start-up runs, true once it has finished
  // (the folder listing ignores its own change events until then).
  bool listingReady = false;
};

}  // namespace gw
