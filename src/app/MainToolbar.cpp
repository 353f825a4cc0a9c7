#include "app/MainToolbar.h"
#include "platform/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "widgets/KeyboardFocus.h"

// The toolbar pictures are compiled into this static library; naming the
// resource makes the linker keep it.
static void loadToolbarPictures() { Q_INIT_RESOURCE(MainToolbar); }

namespace gw {

namespace {

// The pictures of the buttons, in row order (the delete button's picture is
// the trash can, full or empty).
const char* const kPictures[kToolbarButtonCount] = {
    ":/toolbar/folder.png",      ":/toolbar/newicon.png", ":/toolbar/editicon.png", ":/toolbar/convert.png",
    ":/toolbar/extract.png",     ":/toolbar/capture.png", ":/toolbar/scanner.png",  ":/toolbar/print.png",
    ":/toolbar/trash_empty.png", ":/toolbar/help.png",    ":/toolbar/exit.png",
};
const char* const kTrashFull = ":/toolbar/trash_full.png";
const char* const kTrashEmpty = ":/toolbar/trash_empty.png";

QPixmap picture(const char* resource) { return QPixmap(QString::fromLatin1(resource)); }

// A button's picture, reached by Tab (a click leaves the keyboard where it
// was), with the style's focus frame while the keyboard is on it.
class ButtonPicture : public QLabel {
 public:
  explicit ButtonPicture(QWidget* parent) : QLabel(parent) { setFocusPolicy(Qt::TabFocus); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    paintFocusFrame(painter, *this, rect());
  }
};

}  // namespace

QString toolbarTipText(ToolbarButton button) {
  switch (button) {
    case ToolbarButton::ChangeDirectory: return QStringLiteral("Change directory");
    case ToolbarButton::CreateIcon: return QStringLiteral("Create new icon");
    case ToolbarButton::EditIcon: return QStringLiteral("Edit icon");
    case ToolbarButton::ConvertImage: return QStringLiteral("Convert image");
    case ToolbarButton::ExtractIcon: return QStringLiteral("Extract icon");
    case ToolbarButton::ScreenCapture: return QStringLiteral("Screen capture");
    case ToolbarButton::ScannerInput: return QStringLiteral("Scanner input");
    case ToolbarButton::PrintImages: return QStringLiteral("Print images");
    case ToolbarButton::Delete: return QStringLiteral("First click on the image then click here to delete it");
    case ToolbarButton::Help: return QStringLiteral("How do I...?");
    case ToolbarButton::Exit: return QStringLiteral("Exit Glyphwork");
  }
  return QString();
}

// The light blue rounded frame around the button under the pointer. It lies
// under the buttons and lets the mouse through, so the pointer still finds
// the button.
class HoverFrame : public QWidget {
 public:
  explicit HoverFrame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(128, 128, 255), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
  }
};

QRect MainToolbar::buttonRect(int index) {
  const int left = (225 + 675 * index) / kTwipsPerPixel;
  const int top = 150 / kTwipsPerPixel;
  return QRect(left, top, 510 / kTwipsPerPixel, 510 / kTwipsPerPixel);
}

QRect MainToolbar::hoverFrameRect(int index) {
  const QRect button = buttonRect(index);
  return QRect(button.left() - 5, button.top() - 5, 660 / kTwipsPerPixel, 675 / kTwipsPerPixel);
}

MainToolbar::MainToolbar(QWidget* parent) : QWidget(parent) {
  loadToolbarPictures();
  const QRect last = hoverFrameRect(kToolbarButtonCount - 1);
  setFixedSize(last.right() + 6, last.bottom() + 1);

  frame_ = new HoverFrame(this);
  frame_->hide();
  for (int i = 0; i < kToolbarButtonCount; ++i) {
    auto* label = new ButtonPicture(this);
    label->setGeometry(buttonRect(i));
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(picture(kPictures[i]));
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    buttons_.append(label);
  }
  frame_->lower();
}

int MainToolbar::indexOf(const QWidget* widget) const {
  for (int i = 0; i < buttons_.size(); ++i)
    if (buttons_[i] == widget) return i;
  return -1;
}

void MainToolbar::showHoverFrame(int index) {
  if (index < 0 || index >= kToolbarButtonCount) return;
  frame_->setGeometry(hoverFrameRect(index));
  frame_->lower();
  frame_->show();
}

void MainToolbar::hideHoverFrame() { frame_->hide(); }

bool MainToolbar::hoverFrameVisible() const { return !frame_->isHidden(); }

QRect MainToolbar::hoverFrameGeometry() const { return frame_->geometry(); }

void MainToolbar::setTrashFull(bool full) {
  trashFull_ = full;
  buttons_[int(ToolbarButton::Delete)]->setPixmap(picture(full ? kTrashFull : kTrashEmpty));
}

bool MainToolbar::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress)
    return keyPressed(indexOf(qobject_cast<QWidget*>(watched)), *static_cast<QKeyEvent*>(event));
  if (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
    return QWidget::eventFilter(watched, event);
  const int index = indexOf(qobject_cast<QWidget*>(watched));
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (index < 0 || mouse->button() != Qt::LeftButton) return QWidget::eventFilter(watched, event);
  // A double click arrives after the single click of its first press; the
  // release that ends the double click is no second click.
  if (type == QEvent::MouseButtonDblClick) {
    releaseEndsDoubleClick_ = true;
    emit doubleClicked(static_cast<ToolbarButton>(index));
  } else if (releaseEndsDoubleClick_) {
    releaseEndsDoubleClick_ = false;
  } else if (buttons_[index]->rect().contains(mouse->position().toPoint())) {
    emit clicked(static_cast<ToolbarButton>(index));
  }
  return true;
}

bool MainToolbar::keyPressed(int index, const QKeyEvent& key) {
  if (index < 0) return false;
  if (isActivationKey(key)) {
    emit clicked(static_cast<ToolbarButton>(index));
    return true;
  }
  // Left and right move along the row, stopping at its ends.
  const int step = key.key() == Qt::Key_Left ? -1 : key.key() == Qt::Key_Right ? 1 : 0;
  if (step == 0 || key.modifiers() & ~Qt::KeypadModifier) return false;
  if (QWidget* next = button(index + step)) next->setFocus(Qt::TabFocusReason);
  return true;
}

}  // namespace gw
