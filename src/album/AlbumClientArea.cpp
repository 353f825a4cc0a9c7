/*
 * Draws the open book, lays the album's child widgets over it and serves as the view the
 * controller drives. Pictures, labels, colours and status texts come in through the AlbumView
 * calls; clicks, keys and program choices go out to the controller once attach() has connected
 * them. The stop button's hidden state also decides whether Escape does anything. Program entries
 * have to be set before the list is shown, because its width is measured from the current entry.
 */
#include "album/AlbumClientArea.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QShortcut>
#include <QToolButton>
#include <algorithm>

#include "album/AlbumController.h"
#include "album/AlbumLayout.h"
#include "album/AlbumPictures.h"
#include "album/PageLabel.h"
#include "album/SelectionFrame.h"
#include "album/SlotPicture.h"
#include "widgets/KeyboardFocus.h"

namespace gw {

using namespace albumlayout;

namespace {

// The width a closed combo box needs to show its current text whole.
int shownWidthOf(const QComboBox& box) {
  // The style is asked for the size because the room needed for the arrow and the frame differs
  // from one style to another.
  QStyleOptionComboBox option;
  option.initFrom(&box);
  option.currentText = box.currentText();
  const QFontMetrics metrics = box.fontMetrics();
  const QSize text(metrics.horizontalAdvance(option.currentText), metrics.height());
  return box.style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, &box).width();
}
constexpr QSize kPagePanelSize{40, 22};
constexpr int kStatusLeft = 8;
// With the left edge at 8 and this width the status lines end at 507, which leaves 8 pixels free
// on the right of a client area 515 wide.
constexpr int kStatusWidth = 499;
constexpr int kFolderLineTop = 378;
constexpr int kCountLineTop = 400;
}  // namespace

AlbumClientArea::AlbumClientArea(QWidget* parent) : QWidget(parent) {
  setFixedSize(px(kClientWidthTwips), px(kClientHeightTwips));
  setFocusPolicy(Qt::StrongFocus);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // The parent widget owns and deletes the slots. They stay hidden until setSlotVisible() shows
    // them.
    auto* picture = new SlotPicture(slot, this);
    picture->move(slotPixels(slot));
    picture->hide();
    slots_[size_t(slot)] = picture;
  }
  leftLabel_ = new PageLabel(this);
  rightLabel_ = new PageLabel(this);
  leftLabel_->setGeometry(QRect(QPoint(px(kLeftPagePanelTwips.x()), px(kLeftPagePanelTwips.y())), kPagePanelSize));
  rightLabel_->setGeometry(QRect(QPoint(px(kRightPagePanelTwips.x()), px(kRightPagePanelTwips.y())), kPagePanelSize));
  setPageLabels(QStringLiteral("1"), QStringLiteral("2"));
  // The book opens at its first pages, so there is no turning back yet. The two values match the
  // initial ones of leftCursor_ and rightCursor_.
  setPageCursor(PageSide::Left, PageCursor::NoTurn);
  setPageCursor(PageSide::Right, PageCursor::TurnForward);

  frame_ = new SelectionFrame(this);
  frame_->hide();

  stop_ = new QToolButton(this);
  stop_->setAutoRaise(true);
  stop_->setIcon(QIcon(QPixmap::fromImage(stopButtonPicture())));
  stop_->setIconSize(QSize(24, 24));
  stop_->setGeometry(px(kStopButtonTwips.x()), px(kStopButtonTwips.y()), 26, 26);
  stop_->setToolTip(QStringLiteral("Stop"));
  stop_->hide();

  folderLine_ = new QLabel(QStringLiteral("drive/path"), this);
  folderLine_->setGeometry(kStatusLeft, kFolderLineTop, kStatusWidth, 18);
  countLine_ = new QLabel(QStringLiteral("Number of images"), this);
  countLine_->setGeometry(kStatusLeft, kCountLineTop, kStatusWidth, 20);
  for (QLabel* line : {folderLine_, countLine_}) {
    // Without a filled background the Window colour that setLineColors() sets would not be
    // painted.
    line->setAutoFillBackground(true);
    line->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Folder and file names are shown literally; Qt might otherwise take one that looks like
    // markup for rich text.
    line->setTextFormat(Qt::PlainText);
  }

  programs_ = new QComboBox(this);
  programs_->setFont(QFont(QStringLiteral("Courier New"), 9));
  programs_->hide();
  // The activated signal comes only from a choice by the user, not from setCurrentIndex(), so
  // filling the list does not count as choosing a program.
  connect(programs_, &QComboBox::activated, this, &AlbumClientArea::programChosen);
}

// To be called once for a controller: a second call would connect the signals again, and one click
// would then act twice. The address is kept for the key handling, so the controller has to live as
// long as keys can arrive here.
void AlbumClientArea::attach(AlbumController& controller) {
  controller_ = &controller;
  controller.setDialogParent(this);
  for (SlotPicture* picture : slots_) {
    connect(picture, &SlotPicture::pressed, &controller, &AlbumController::slotPressed);
    connect(picture, &SlotPicture::doubleClicked, &controller, &AlbumController::slotDoubleClicked);
  }
  connect(leftLabel_, &PageLabel::clicked, &controller, &AlbumController::turnBack);
  connect(rightLabel_, &PageLabel::clicked, &controller, &AlbumController::turnForward);
  connect(stop_, &QToolButton::clicked, &controller, &AlbumController::requestStop);
  // Escape works as the stop button while it is shown.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // The shortcut works wherever the keyboard is in the window, so a fill can be stopped while a
  // toolbar button has the focus.
  escape->setContext(Qt::WindowShortcut);
  // The controller is the context object, so the connection ends with it and the captured
  // reference is not used afterwards.
  connect(escape, &QShortcut::activated, &controller, [this, &controller] {
    if (!stop_->isHidden()) controller.requestStop();
  });
  connect(this, &AlbumClientArea::programChosen, &controller, &AlbumController::chooseProgram);
}

void AlbumClientArea::setToolbar(QWidget* toolbar) {
  toolbar_ = toolbar;
  if (!toolbar) return;
  // Changing the parent hides a widget, so show() has to come after this.
  toolbar->setParent(this);
  toolbar->setGeometry(0, 0, width(), kToolbarStripHeight);
  toolbar->show();
  toolbar->raise();
  // The chain runs book, toolbar parts that accept Tab, page labels, stop button, program list.
  // setTabOrder() links two neighbours at a time, so the pairs are set from front to back: with
  // buttons A and B that is book to A, A to B, B to the left label.
  QList<QWidget*> order{this};
  for (QWidget* part : toolbar->findChildren<QWidget*>())
    if (part->focusPolicy() & Qt::TabFocus) order << part;
  order << leftLabel_ << rightLabel_ << stop_ << programs_;
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void AlbumClientArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect book(px(kBookTwips.x()), px(kBookTwips.y()), px(kBookTwips.width()), px(kBookTwips.height()));
  paintAlbumBook(painter, book);
  // The keyboard's place, once it has moved by keys: a focus frame round
  // the book, as the style draws one round any widget.
  if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange))
    paintFocusFrame(painter, *this, book.adjusted(-3, -3, 3, 3));
}

// Only while the book itself has the keyboard: keys a toolbar button or a
// page number leaves pass on to the window.
void AlbumClientArea::keyPressEvent(QKeyEvent* event) {
  // The check of controller_ comes first because handleSlotKey() uses the pointer without testing
  // it.
  if (!controller_ || !hasFocus() || !handleSlotKey(*event)) QWidget::keyPressEvent(event);
}

bool AlbumClientArea::handleSlotKey(const QKeyEvent& event) {
  // Keys on the numeric keypad carry KeypadModifier, so that one is allowed. With Shift, Ctrl or
  // Alt held the key is left to others.
  if (event.modifiers() & ~(Qt::KeypadModifier)) return false;
  switch (event.key()) {
    case Qt::Key_Left: controller_->moveSelection(SlotStep::Left); return true;
    case Qt::Key_Right: controller_->moveSelection(SlotStep::Right); return true;
    case Qt::Key_Up: controller_->moveSelection(SlotStep::Up); return true;
    case Qt::Key_Down: controller_->moveSelection(SlotStep::Down); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: controller_->openSelection(); return true;
    case Qt::Key_Space: controller_->selectWithSpace(); return true;
    // As the page labels, which are disabled while a fill runs.
    case Qt::Key_PageUp:
      // The key counts as handled even if the label is disabled, so a Page Up during a fill is
      // swallowed and does not travel on to the window.
      if (leftLabel_->isEnabled()) controller_->turnBack();
      return true;
    case Qt::Key_PageDown:
      if (rightLabel_->isEnabled()) controller_->turnForward();
      return true;
    default: return false;
  }
}

void AlbumClientArea::showEvent(QShowEvent* event) {
  // The window opens with the keyboard on the book.
  if (!window()->focusWidget()) setFocus(Qt::OtherFocusReason);
  QWidget::showEvent(event);
}

void AlbumClientArea::focusInEvent(QFocusEvent* event) {
  // The focus frame in paintEvent() depends on hasFocus(), so both gaining and losing the keyboard
  // need a repaint.
  update();
  QWidget::focusInEvent(event);
}

void AlbumClientArea::focusOutEvent(QFocusEvent* event) {
  update();
  QWidget::focusOutEvent(event);
}

void AlbumClientArea::mouseReleaseEvent(QMouseEvent* event) {
  // A click on the free area brings the main window to the front.
  if (QWidget* top = window()) {
    top->raise();
    top->activateWindow();
  }
  QWidget::mouseReleaseEvent(event);
}

void AlbumClientArea::clearSlot(int slot, const QColor& background) {
  SlotPicture* picture = slots_[size_t(slot)];
  // The picture is emptied as well as hidden, so that showing the slot again does not bring the
  // old image back.
  picture->setPicture(QImage());
  picture->setBackground(background);
  picture->hide();
}

void AlbumClientArea::setSlotPicture(int slot, const QImage& picture) { slots_[size_t(slot)]->setPicture(picture); }

void AlbumClientArea::setSlotVisible(int slot, bool visible) { slots_[size_t(slot)]->setVisible(visible); }

void AlbumClientArea::setSlotsBackground(const QColor& background) {
  for (SlotPicture* picture : slots_) picture->setBackground(background);
}

void AlbumClientArea::moveSelectionFrame(int slot, bool visible) {
  // The frame's corner lies 3 pixels above and left of the slot's corner. Raising it keeps the
  // slots from covering it.
  frame_->move(slotPixels(slot) - QPoint(3, 3));
  frame_->raise();
  frame_->setVisible(visible);
}

void AlbumClientArea::hideSelectionFrame() { frame_->hide(); }

void AlbumClientArea::setPageLabels(const QString& left, const QString& right) {
  leftLabel_->setText(left);
  rightLabel_->setText(right);
}

void AlbumClientArea::setPageLabelsEnabled(bool enabled) {
  // A page number the keyboard turned the pages with has the keyboard
  // again once the fill has ended (disabled, it lost it).
  if (!enabled && (leftLabel_->hasFocus() || rightLabel_->hasFocus()))
    labelWithFocus_ = leftLabel_->hasFocus() ? leftLabel_ : rightLabel_;
  leftLabel_->setEnabled(enabled);
  rightLabel_->setEnabled(enabled);
  // A fill that began with the keyboard elsewhere noted no label, so the focus is not moved.
  // Disabling the labels twice in a row is harmless to the note: the second time neither has the
  // focus, and the first one noted is kept.
  if (enabled && labelWithFocus_) {
    labelWithFocus_->setFocus(Qt::TabFocusReason);
    labelWithFocus_ = nullptr;
  }
}

void AlbumClientArea::setPageCursor(PageSide side, PageCursor cursor) {
  (side == PageSide::Left ? leftCursor_ : rightCursor_) = cursor;
  // The kind of cursor is stored as well, because pageCursorOf() reports it and the widget holds
  // only the finished cursor.
  pageLabel(side)->setCursor(pageCursor(cursor));
}

void AlbumClientArea::setStopButtonShown(bool shown) {
  stop_->setVisible(shown);
  stop_->setEnabled(shown);
  stop_->raise();
}

void AlbumClientArea::setFolderLine(const QString& text) { folderLine_->setText(text); }
void AlbumClientArea::setCountLine(const QString& text) { countLine_->setText(text); }
void AlbumClientArea::setFolderLineColors(const StatusColors& colors) { setLineColors(folderLine_, colors); }
void AlbumClientArea::setCountLineColors(const StatusColors& colors) { setLineColors(countLine_, colors); }

void AlbumClientArea::setLineColors(QLabel* line, const StatusColors& colors) {
  // Starting from the line's present palette keeps the other roles, such as the shades of the
  // sunken frame.
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, colors.background);
  palette.setColor(QPalette::WindowText, colors.text);
  line->setPalette(palette);
}

void AlbumClientArea::setProgramList(const QStringList& entries, int selected) {
  // Signals are held back while the entries are replaced. An index of -1 leaves no entry chosen.
  QSignalBlocker blocker(programs_);
  programs_->clear();
  programs_->addItems(entries);
  programs_->setCurrentIndex(selected);
}

void AlbumClientArea::setProgramListShown(bool shown, int widthTwips) {
  if (!shown) {
    programs_->hide();
    return;
  }
  // The list follows the length of the chosen path: at least 12 twips a
  // character, and wide enough to show the whole path with the arrow beside
  // it (12 twips a character alone leaves only the arrow). Its drop-down
  // opens wide enough to read the paths.
  const int width = std::clamp(std::max(widthTwips / kTwipsPerPixel, shownWidthOf(*programs_)), 1, kStatusWidth);
  programs_->setFixedWidth(width);
  // The list is aligned to the right end of the status lines: a width of 200 puts its left edge at
  // 8 + 499 - 200 = 307 and its right edge at 507. The clamp above keeps it from reaching past
  // their left end.
  programs_->move(kStatusLeft + kStatusWidth - width, kCountLineTop - 1);
  programs_->raise();
  programs_->view()->setMinimumWidth(programs_->view()->sizeHintForColumn(0) + 8);
  programs_->show();
}

}  // namespace gw
