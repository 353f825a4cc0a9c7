/*
 * Shows one image file in its own window, decoding it through a PictureDecode that reports back by
 * signal. ShowFullPicture() starts the decode and puts up a busy text; onDecoded() later hides the
 * window with a message or hands the picture to showPicture(), and announces the result with
 * pictureLoaded. path_ and image_ carry the state between these steps, with image_ null until a
 * picture has arrived. showModal() wraps the same path in a local event loop, and closing the
 * window cancels the decode and stores its place.
 */
#include "viewers/FullPictureViewer.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/CaptionBar.h"
#include "imaging/PictureDecode.h"
#include "platform/FailureReport.h"
#include "platform/Paths.h"
#include "settings/Settings.h"
#include "viewers/FullPictureViewerText.h"
#include "viewers/PictureLabel.h"
#include "widgets/StoredPlace.h"
#include "widgets/WindowPlacement.h"

namespace gw {

namespace {

const QString kModule = QStringLiteral("FullPicture");
const QString kRoutine = QStringLiteral("ShowFullPicture");

}  // namespace

FullPictureViewer::FullPictureViewer(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      context_(context) {
  setWindowTitle(QStringLiteral("Full Picture"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  picture_ = new PictureLabel(this);
  picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  picture_->installEventFilter(this);
  layout_->addWidget(picture_);
  busy_ = new QLabel(this);
  busy_->setAlignment(Qt::AlignCenter);
  busy_->setMinimumSize(320, 80);
  busy_->hide();
  layout_->addWidget(busy_);
  decode_ = new imaging::PictureDecode(this);
  connect(decode_, &imaging::PictureDecode::finished, this, &FullPictureViewer::onDecoded);
  layout_->addStretch();
  menuBar_ = new QMenuBar(this);
  QAction* print = menuBar_->addAction(QStringLiteral("&Print"));
  connect(print, &QAction::triggered, this, &FullPictureViewer::printRequested);
  // Inserted at the top after the other widgets; setTitleBar() then inserts the caption at 0 as
  // well, which puts it above the menu.
  layout_->insertWidget(0, menuBar_);
  setTitleBar(new CaptionBar(this));
  new QShortcut(Qt::Key_Escape, this, this, &QWidget::close);
}

// Takes ownership of the bar and replaces the previous one; null leaves the window without a
// caption. The old bar is deleted later rather than at once, so it may still be handling an event.
// The filter lets eventFilter() notice when the bar is hidden.
void FullPictureViewer::setTitleBar(QWidget* bar) {
  if (titleBar_) titleBar_->deleteLater();
  titleBar_ = bar;
  if (!bar) return;
  bar->setParent(this);
  bar->installEventFilter(this);
  layout_->insertWidget(0, bar);
}

// decode_ is a child and is destroyed only after this class's own members are gone; a finished
// signal arriving then would run onDecoded() on a half destroyed viewer.
FullPictureViewer::~FullPictureViewer() { decode_->disconnect(this); }

bool FullPictureViewer::isLoading() const { return decode_->busy(); }

qint64 FullPictureViewer::decodeProcessId() const { return decode_->helperProcessId(); }

// True means only that decoding has begun; whether a picture came out is told by pictureLoaded.
bool FullPictureViewer::ShowFullPicture(const QString& path) {
  path_ = path;
  // Dropping the old image also keeps eventFilter() from fitting the window to it while the new
  // one loads.
  image_ = QImage();
  imaging::DecodeRequest request;
  request.path = path;
  request.withFileInfo = true;
  // GIF files go through the toolkit's own picture loader (the first frame).
  if (extensionOf(path) == QLatin1String("gif")) request.reader = imaging::PictureReader::ToolkitFirstFrame;
  decode_->start(request);
  // A decode that could not start has finished already: onDecoded said so.
  if (!decode_->busy()) return false;
  showBusy(path);
  return true;
}

// The old picture is cleared, not just hidden, and the layout activated before sizeHint() is used,
// so the window takes the size of the busy text. The stored place is restored here and not again
// once the picture arrives.
void FullPictureViewer::showBusy(const QString& path) {
  picture_->hide();
  picture_->setPicture(QImage());
  busy_->setText(QStringLiteral("Reading %1 ...").arg(fileNameOfPath(path)));
  busy_->show();
  setCursor(Qt::BusyCursor);
  layout_->activate();
  resize(sizeHint());
  StoredPlace(settings::section::FullView).restore(*this);
  setWindowTitle(QStringLiteral("Full Picture"));
  show();
  raise();
  activateWindow();
}

bool FullPictureViewer::refuse(const Failure& failure) {
  Prompter& prompter = context_.prompter;
  if (failure.number == err::NoCodec)
    prompter.message(QStringLiteral("WARNING"), QStringLiteral("Format not supported."), MessageIcon::Critical);
  else
    reportUnexpected(prompter, context_.desktop, kModule, kRoutine, failure);
  return false;
}

void FullPictureViewer::onDecoded() {
  unsetCursor();
  busy_->hide();
  const Outcome<imaging::DecodeResult> decoded = decode_->result();
  // Closed while it decoded: nothing more to show or say.
  if (!decoded && decoded.errorNumber() == err::Cancelled) return emit pictureLoaded(false);
  // The file information and the picture can fail separately. Information failing with NoCodec
  // ends it even if a picture was decoded; any other information failure is reported and the
  // picture, if there is one, still shown.
  const std::optional<Outcome<ImageFileInfo>> info = decoded ? decoded->fileInfo : std::nullopt;
  if (info && !info->ok() && info->errorNumber() == err::NoCodec) {
    hide();
    refuse(info->failure());
    return emit pictureLoaded(false);
  }
  if (info && !info->ok()) refuse(info->failure());
  if (!decoded || decoded->picture.isNull()) {
    // Nothing to show: an empty viewer would only hide the message.
    hide();
    // A decode that succeeded but gave a null picture has no failure of its own, so InvalidPicture
    // stands in for it.
    refuse(decoded ? Failure::of(err::InvalidPicture) : decoded.failure());
    return emit pictureLoaded(false);
  }
  image_ = decoded->picture;
  showPicture(path_, info);
  emit pictureLoaded(true);
}

void FullPictureViewer::showPicture(const QString& path, const std::optional<Outcome<ImageFileInfo>>& info) {
  // The file's own values are preferred, because the decoded image can have another depth: a 4-bit
  // file held as a 32-bit image is titled with 4 bits.
  const bool known = info && info->ok();
  const int width = known ? info->value().width : image_.width();
  const int height = known ? info->value().height : image_.height();
  const int bits = known ? info->value().bitsPerPixel : image_.depth();
  title_ = fullPictureTitle(path, fullPictureInfoText(width, height, bits, QFileInfo(path).size()));

  picture_->setPicture(image_);
  picture_->show();
  // Must follow setPicture() and show(), since the layout works from the label's current picture,
  // and precede the reachability check, which judges the new size.
  fitToPicture();
  // The window was placed when it showed busy; the user may have moved it
  // since, while the picture decoded: it keeps that place.
  keepResizedWindowReachable(*this);
  setWindowTitle(title_);
  show();
  raise();
  activateWindow();
}

void FullPictureViewer::fitToPicture() {
  const int barHeight =
      titleBar_ && !titleBar_->isHidden() ? std::max(titleBar_->minimumHeight(), titleBar_->sizeHint().height()) : 0;
  // The layout takes the new picture's size now: until it does, the window
  // keeps the last picture's as its least size.
  layout_->activate();
  // A 640 x 480 picture under a 24 pixel caption and a 22 pixel menu gives a 640 x 526 window; a
  // hidden caption counts as 0.
  resize(image_.width(), image_.height() + barHeight + menuBar_->sizeHint().height());
}

void FullPictureViewer::storePosition() { StoredPlace(settings::section::FullView).store(*this); }

void FullPictureViewer::closeEvent(QCloseEvent* event) {
  // Closing the window stops its decode at once.
  decode_->cancel();
  storePosition();
  QWidget::closeEvent(event);
  emit closed();
}

// Blocks until the window is closed or the load fails, and returns whether a picture was shown. A
// decode that ends inside ShowFullPicture() never enters the loop.
bool FullPictureViewer::showModal(const QString& path) {
  // Qt applies a change of modality only when a window is next shown, so a visible viewer is
  // hidden first.
  if (isVisible()) hide();
  setWindowModality(Qt::ApplicationModal);
  bool shown = ShowFullPicture(path);
  if (shown) {
    QEventLoop loop;
    connect(this, &FullPictureViewer::closed, &loop, &QEventLoop::quit);
    // The loop is the context object, so this connection ends with it and the captured locals are
    // not used afterwards. A successful load only records the result; the loop runs on until the
    // window closes.
    connect(this, &FullPictureViewer::pictureLoaded, &loop, [&loop, &shown](bool loaded) {
      shown = loaded;
      if (!loaded) loop.quit();
    });
    loop.exec();
  }
  hide();
  setWindowModality(Qt::NonModal);
  return shown;
}

bool FullPictureViewer::eventFilter(QObject* watched, QEvent* event) {
  // A window manager that draws its own title bar hides the caption: the
  // window gives up its height.
  if (watched == titleBar_ && event->type() == QEvent::HideToParent && !image_.isNull()) fitToPicture();
  // The press is reported but not consumed: the event still goes on to the label.
  if (watched == picture_ && event->type() == QEvent::MouseButtonPress) {
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) emit imageClicked();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace gw
