#pragma once
// The one catalogue of every settings section and value the program reads or
// writes. No section or value name is spelled anywhere else.

#include <QLatin1String>
#include <QString>

namespace gw::settings {

// A section's full key path below the settings root and one of its values.
struct Setting {
  QLatin1String section;
  QLatin1String name;
};

#define GW_SECTION(id, text) inline constexpr QLatin1String id{"\\Software\\Glyphwork 95\\" text};

namespace section {
inline constexpr QLatin1String Root{"\\Software\\Glyphwork 95"};
GW_SECTION(Album, "Album")
GW_SECTION(Directories, "Directories")
GW_SECTION(VideoMode, "Video Mode")
GW_SECTION(Options, "Options")
GW_SECTION(ImageProcessing, "Image Processing")
GW_SECTION(HardCopy, "Hard Copy")
GW_SECTION(ToolBar, "Tool bar")
GW_SECTION(FilesParameters, "Files Parameters")
GW_SECTION(DriveAssignment, "DriveAssignment")
GW_SECTION(TrashCan, "Trash Can")
GW_SECTION(EditingGrid, "Editing Grid")
GW_SECTION(MouseColors, "Mouse colors")
GW_SECTION(ColorPalette, "Color Palette")
GW_SECTION(FullView, "FullView")
GW_SECTION(Scanning, "Scanning")
}  // namespace section
#undef GW_SECTION

// Window positions: every window that remembers its place uses "Left" and
// "Top" of its own section.
inline constexpr QLatin1String Left{"Left"};
inline constexpr QLatin1String Top{"Top"};

inline constexpr Setting AlbumLeft{section::Album, Left};
inline constexpr Setting AlbumTop{section::Album, Top};

// Read as "ThumbnailsDir", written as "ThumbNailsDir": names match without
// regard to case.
inline constexpr Setting ThumbnailsDirRead{section::Directories, QLatin1String("ThumbnailsDir")};
inline constexpr Setting ThumbnailsDirWrite{section::Directories, QLatin1String("ThumbNailsDir")};
inline constexpr Setting CopyDir{section::Directories, QLatin1String("CopyDir")};
inline constexpr Setting MoveDir{section::Directories, QLatin1String("MoveDir")};
inline constexpr Setting ImageSaveDir{section::Directories, QLatin1String("ImageSaveDir")};

inline constexpr Setting ColorDepthWarning{section::VideoMode, QLatin1String("ColorDepthWarning")};

inline constexpr Setting OpeningScreen{section::Options, QLatin1String("OpeningScreen")};
inline constexpr Setting ImgBackColor{section::Options, QLatin1String("ImgBackColor")};
inline constexpr Setting DitherPaint{section::Options, QLatin1String("DitherPaint")};

inline constexpr Setting PreserveAspectRatio{section::ImageProcessing, QLatin1String("PreserveAspectRatio")};
// The sizes of the icon-set save entries, as "16,24,32,48,64,128,256".
inline constexpr Setting IconSizes{section::ImageProcessing, QLatin1String("IconSizes")};

inline constexpr Setting PrintIconCaption{section::HardCopy, QLatin1String("PrintIconCaption")};
inline constexpr Setting PrintScale{section::HardCopy, QLatin1String("PrintScale")};
inline constexpr Setting ImageXOffset{section::HardCopy, QLatin1String("ImageXOffset")};
inline constexpr Setting ImageYOffset{section::HardCopy, QLatin1String("ImageYOffset")};
inline constexpr Setting CaptionXOffset{section::HardCopy, QLatin1String("CaptionXOffset")};
inline constexpr Setting CaptionYOffset{section::HardCopy, QLatin1String("CaptionYOffset")};
inline constexpr Setting XSpacing{section::HardCopy, QLatin1String("XSpacing")};
inline constexpr Setting YSpacing{section::HardCopy, QLatin1String("YSpacing")};
inline constexpr Setting ImagesPerLine{section::HardCopy, QLatin1String("ImagesPerLine")};
inline constexpr Setting LinesPerPage{section::HardCopy, QLatin1String("LinesPerPage")};
inline constexpr Setting PrintLeft{section::HardCopy, QLatin1String("PrintLeft")};
inline constexpr Setting PrintTop{section::HardCopy, QLatin1String("PrintTop")};
inline constexpr Setting ColorOpt{section::HardCopy, QLatin1String("ColorOpt")};
inline constexpr Setting PreserveRatio{section::HardCopy, QLatin1String("PreserveRatio")};
inline constexpr Setting SpinIncrement{section::HardCopy, QLatin1String("SpinIncrement")};

inline constexpr Setting ToolTips{section::ToolBar, QLatin1String("ToolTips")};
inline constexpr Setting ToolBarItem{section::ToolBar, QLatin1String("ToolBarItem")};

inline constexpr Setting FileExtension{section::FilesParameters, QLatin1String("FileExtension")};
inline constexpr Setting FilesPattern{section::FilesParameters, QLatin1String("FilesPattern")};
inline constexpr Setting ImageSaveFormat{section::FilesParameters, QLatin1String("ImageSaveFormat")};
// Positions of the file-type dialog and of the folder chooser.
inline constexpr Setting FileTypeDialogLeft{section::FilesParameters, Left};
inline constexpr Setting FileTypeDialogTop{section::FilesParameters, Top};
inline constexpr Setting FolderChooserLeft{section::DriveAssignment, Left};
inline constexpr Setting FolderChooserTop{section::DriveAssignment, Top};

// The icon editor's window position (twips).
inline constexpr Setting EditingGridLeft{section::EditingGrid, Left};
inline constexpr Setting EditingGridTop{section::EditingGrid, Top};
inline constexpr Setting GridOn{section::EditingGrid, QLatin1String("GridOn")};
inline constexpr Setting GridType{section::EditingGrid, QLatin1String("GridType")};
inline constexpr Setting GridColor{section::EditingGrid, QLatin1String("GridColor")};

inline constexpr Setting Transparent{section::MouseColors, QLatin1String("Transparent")};
inline constexpr Setting LeftMouseColor{section::MouseColors, QLatin1String("LeftMouseColor")};
inline constexpr Setting RightMouseColor{section::MouseColors, QLatin1String("RightMouseColor")};

// The trash can window's and the full picture viewer's positions (twips).
inline constexpr Setting TrashCanLeft{section::TrashCan, Left};
inline constexpr Setting TrashCanTop{section::TrashCan, Top};
inline constexpr Setting FullViewLeft{section::FullView, Left};
inline constexpr Setting FullViewTop{section::FullView, Top};

// "ColorBox01" to "ColorBox48" of section "Color Palette".
QString colorBoxName(int box);

// Our own value: the SANE device chosen with "Select TWAIN Source".
inline constexpr Setting ScannerDevice{section::Scanning, QLatin1String("Device")};
// The scanner window's position (twips).
inline constexpr Setting ScanningLeft{section::Scanning, Left};
inline constexpr Setting ScanningTop{section::Scanning, Top};

}  // namespace gw::settings
