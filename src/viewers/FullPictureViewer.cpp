#include "viewers/FullPictureViewer.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/CaptionBar.h"
#include "imaging/ImagingComponent.h"
#include "platform/FailureReport.h"
#include "platform/Paths.h"
#include "settings/Settings.h"
#include "viewers/FullPictureViewerText.h"
#include "imaging/QtDecoder.h"
#include "settings/WindowPosition.h"
#include "widgets/WindowPlacement.h"

namespace gw {

namespace {

const QString kModule = QStringLiteral("FullPicture");
const QString kRoutine = QStringLiteral("ShowFullPicture");

// GIF files go through the toolkit's own picture loader (the first frame).
Outcome<QImage> loadPicture(const QString& path) {
  if (extensionOf(path) == QLatin1String("gif")) {
    QImageReader reader(path);
    if (!reader.canRead() || !imaging::isQtScalableReader(reader.format())) {
      QImage picture = reader.read();
      if (picture.isNull()) return Failure::of(err::InvalidPicture);
      return picture;
    }
  }
  ImagingComponent component;
  if (Status loaded = component.load(path, 0); !loaded) return loaded.failure();
  return component.toImage();
}

}  // namespace

FullPictureViewer::FullPictureViewer(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      context_(context) {
  setWindowTitle(QStringLiteral("Full Picture"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  picture_ = new QLabel(this);
  picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  picture_->installEventFilter(this);
  layout_->addWidget(picture_);
  layout_->addStretch();
  menuBar_ = new QMenuBar(this);
  QAction* print = menuBar_->addAction(QStringLiteral("&Print"));
  connect(print, &QAction::triggered, this, &FullPictureViewer::printRequested);
  layout_->insertWidget(0, menuBar_);
  setTitleBar(new CaptionBar(this));
  new QShortcut(Qt::Key_Escape, this, this, &QWidget::close);
}

void FullPictureViewer::setTitleBar(QWidget* bar) {
  if (titleBar_) titleBar_->deleteLater();
  titleBar_ = bar;
  if (!bar) return;
  bar->setParent(this);
  layout_->insertWidget(0, bar);
}

bool FullPictureViewer::ShowFullPicture(const QString& path) {
  Prompter& prompter = context_.prompter;
  auto formatNotSupported = [&] {
    prompter.message(QStringLiteral("WARNING"), QStringLiteral("Format not supported."), MessageIcon::Critical);
  };

  picture_->hide();
  const Outcome<ImageFileInfo> info = ImagingComponent::fileInfo(path);
  if (!info) {
    if (info.errorNumber() == err::NoCodec) {
      formatNotSupported();
      return false;
    }
    reportUnexpected(prompter, context_.desktop, kModule, kRoutine, info.failure());
  }

  Outcome<QImage> loaded = loadPicture(path);
  if (!loaded) {
    if (loaded.errorNumber() == err::NoCodec) {
      formatNotSupported();
    } else {
      reportUnexpected(prompter, context_.desktop, kModule, kRoutine, loaded.failure());
    }
    // Nothing to show: an empty viewer would only hide the message.
    return false;
  }
  image_ = std::move(loaded).value();

  const int width = info ? info->width : image_.width();
  const int height = info ? info->height : image_.height();
  const int bits = info ? info->bitsPerPixel : image_.depth();
  title_ = fullPictureTitle(path, fullPictureInfoText(width, height, bits, QFileInfo(path).size()));

  picture_->setPixmap(QPixmap::fromImage(image_));
  picture_->setFixedSize(image_.size());
  picture_->show();
  const int barHeight =
      titleBar_ && !titleBar_->isHidden() ? std::max(titleBar_->minimumHeight(), titleBar_->sizeHint().height()) : 0;
  // The layout takes the new picture's size now: until it does, the window
  // keeps the last picture's as its least size.
  layout_->activate();
  resize(image_.width(), image_.height() + barHeight + menuBar_->sizeHint().height());

  placeWindow(*this, settings::readWindowPosition(settings::section::FullView));
  setWindowTitle(title_);
  show();
  raise();
  activateWindow();
  return true;
}

void FullPictureViewer::storePosition() { settings::writeWindowPosition(settings::section::FullView, pos()); }

void FullPictureViewer::closeEvent(QCloseEvent* event) {
  storePosition();
  QWidget::closeEvent(event);
  emit closed();
}

bool FullPictureViewer::showModal(const QString& path) {
  if (isVisible()) hide();
  setWindowModality(Qt::ApplicationModal);
  const bool shown = ShowFullPicture(path);
  if (shown) {
    QEventLoop loop;
    connect(this, &FullPictureViewer::closed, &loop, &QEventLoop::quit);
    loop.exec();
  }
  hide();
  setWindowModality(Qt::NonModal);
  return shown;
}

bool FullPictureViewer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picture_ && event->type() == QEvent::MouseButtonPress) {
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) emit imageClicked();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace gw
