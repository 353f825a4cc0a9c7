/*
 * Builds a fixed-size dialog once and refreshes its changing parts at each opening.
 * prepareOpening() unticks the check box, asks infoSource_ for the system data, fills the four
 * report labels, computes the gradient and starts the timer; paintEvent() then draws the gradient
 * and frames beneath the child labels. Timer ticks step animation_ and change the corner picture
 * until it asks to stop or the window is hidden. OK and every rejection end in finish(), and the
 * show and hide events push and pop the application's override pointer as a pair.
 */
#include "viewers/AboutBox.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "settings/Settings.h"
#include "viewers/about/AboutReport.h"

// The pictures are compiled into this static library; naming the resource
// here keeps the linker from dropping them.
static void initAboutResources() { Q_INIT_RESOURCE(about); }

namespace gw {
namespace {

// The window's layout is given in twips, 15 to the pixel.
constexpr int px(int twips) { return (twips + 7) / 15; }
// Position and size are rounded to pixels separately, so a right edge can differ by a pixel from
// the one converted directly from left plus width.
QRect twipsRect(int left, int top, int width, int height) { return QRect(px(left), px(top), px(width), px(height)); }

const QColor kNavy(0, 0, 128);
const QColor kYellow(255, 255, 0);
const QColor kLightRed(255, 128, 128);
const QColor kLightBlue(128, 128, 255);
const QColor kLightCyan(128, 255, 255);

QFont fontOf(const QString& family, double points, bool bold = false, bool italic = false) {
  QFont font(family);
  font.setPointSizeF(points);
  font.setBold(bold);
  font.setItalic(italic);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

// The parent owns the label. Siblings created later lie on top, so the order of calls decides what
// covers what.
QLabel* label(QWidget* parent, const QString& text, const QRect& area, const QFont& font, const QColor& color,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
  auto* result = new QLabel(text, parent);
  result->setGeometry(area);
  result->setFont(font);
  result->setAlignment(alignment);
  QPalette palette = result->palette();
  palette.setColor(QPalette::WindowText, color);
  result->setPalette(palette);
  result->setAttribute(Qt::WA_TranslucentBackground);
  return result;
}

}  // namespace

// In pixels this is 394 x 432: (5910 + 7) / 15 is 394 and (6480 + 7) / 15 is 432 in integer
// division.
QSize AboutBox::windowSize() { return QSize(px(5910), px(6480)); }

// The default source keeps a reference to context.desktop and the dialog keeps one to the context,
// so both must outlive it. Nothing is read here: the source is first called in prepareOpening().
AboutBox::AboutBox(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      context_(context),
      infoSource_([&desktop = context.desktop] { return readSystemInfo(desktop); }) {
  // Must come before build(), which loads the logo and the animation frames from these resources.
  initAboutResources();
  setWindowTitle(QStringLiteral("About Glyphwork 95"));
  setFixedSize(windowSize());
  QPalette navy = palette();
  navy.setColor(QPalette::Window, kNavy);
  setPalette(navy);
  build();
}

void AboutBox::build() {
  const QString arial = QStringLiteral("Arial");
  const QFont title = fontOf(arial, 26.25, true, true);
  const QRect titleArea = twipsRect(1000, 130, 4500, 660);
  // The shadow first, so the yellow title lies over it.
  label(this, QStringLiteral("Glyphwork 95"), titleArea.translated(px(100), px(110)), title, Qt::black,
        Qt::AlignHCenter | Qt::AlignTop);
  label(this, QStringLiteral("Glyphwork 95"), titleArea, title, kYellow, Qt::AlignHCenter | Qt::AlignTop);

  auto* logo = new QLabel(this);
  logo->setGeometry(twipsRect(240, 240, 495, 495));
  logo->setScaledContents(true);
  logo->setPixmap(QPixmap(QStringLiteral(":/about/logo.png")));

  label(this, QStringLiteral("Version ") + kProgramVersion, twipsRect(2000, 795, 1400, 300), fontOf(arial, 9.75, true),
        kYellow);
  label(this, QStringLiteral("(32-bit Edition)"), twipsRect(3400, 795, 2300, 300), fontOf(arial, 9.75), Qt::white);
  label(this, QStringLiteral("Your icons, collected, converted and hand-drawn"), twipsRect(0, 1500, 5910, 300),
        fontOf(arial, 11.25), kLightRed, Qt::AlignHCenter | Qt::AlignTop);

  const QFont small = fontOf(arial, 9);
  const QStringList makerLines{QStringLiteral("Glyphwork 95 for Linux"),
                               QStringLiteral("Browse folders of images as an album,"),
                               QStringLiteral("convert them and edit 32 x 32 icons pixel by pixel.")};
  // The lines start 330 twips apart, at 2040, 2370 and 2700.
  for (int i = 0; i < makerLines.size(); ++i)
    label(this, makerLines[i], twipsRect(0, 2040 + 330 * i, 5910, 300), small, Qt::white, Qt::AlignHCenter);

  dontShow_ = new QCheckBox(QStringLiteral("Don't show this screen next time"), this);
  dontShow_->setGeometry(twipsRect(1560, 3240, 3600, 300));
  QPalette checkPalette = dontShow_->palette();
  checkPalette.setColor(QPalette::WindowText, kLightCyan);
  dontShow_->setPalette(checkPalette);
  // clicked is emitted for the user's action but not for setChecked(), so the reset in
  // prepareOpening() does not write the setting.
  connect(dontShow_, &QCheckBox::clicked, this, &AboutBox::dontShowClicked);

  const QFont report = fontOf(QStringLiteral("MS Sans Serif"), 9.75);
  const auto reportLabel = [&](int top) {
    QLabel* line = label(this, QString(), twipsRect(600, top, 4755, 300), report, kLightBlue, Qt::AlignHCenter);
    // Plain text keeps characters such as '<' in a system or processor name from being taken for
    // markup.
    line->setTextFormat(Qt::PlainText);
    return line;
  };
  processor_ = reportLabel(3840);
  // Stands only until the first prepareOpening() puts the reported processor line here.
  processor_->setText(QStringLiteral("Math Coprocessor = present"));
  system_ = reportLabel(4140);
  memory_ = reportLabel(4440);
  depth_ = reportLabel(4740);

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setGeometry(twipsRect(2400, 5280, 1110, 375));
  QFont bold = ok_->font();
  bold.setBold(true);
  ok_->setFont(bold);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &AboutBox::finish);

  corner_ = new QLabel(this);
  corner_->setGeometry(twipsRect(5160, 0, 570, 495));
  corner_->setAlignment(Qt::AlignCenter);
  // All frames are loaded once, from frame0.png up to kAnimationFrames - 1, so a tick only swaps
  // pixmaps.
  for (int i = 0; i < kAnimationFrames; ++i) frames_[size_t(i)] = QPixmap(QStringLiteral(":/about/frame%1.png").arg(i));

  timer_ = new QTimer(this);
  timer_->setInterval(kAnimationIntervalMs);
  connect(timer_, &QTimer::timeout, this, &AboutBox::tick);
}

void AboutBox::prepareOpening() {
  dontShow_->setChecked(false);
  const AboutReport report = buildAboutReport(infoSource_());
  const auto show = [](QLabel* line, const QString& text) {
    // A long processor name is shortened to the frame; the whole line is
    // the label's tool tip.
    line->setText(line->fontMetrics().elidedText(text, Qt::ElideMiddle, line->width()));
    // reportLines() reads the tool tips back, so they must hold the full text even when the label
    // shows a shortened one.
    line->setToolTip(text);
  };
  show(processor_, report.processor);
  show(system_, report.system);
  show(memory_, report.memory);
  show(depth_, report.colorDepth);
  bands_ = fadeBands(width(), height());
  // animation_ is not reset here, so a later opening carries on from the state the last one left.
  timer_->start();
  update();
}

void AboutBox::showModal() {
  prepareOpening();
  exec();
}

void AboutBox::showModeless() {
  // When the window is already up it is only brought forward. Preparing again would untick the
  // check box under the user and read the system data anew.
  if (isVisible()) {
    raise();
    activateWindow();
    return;
  }
  prepareOpening();
  setModal(false);
  show();
  raise();
  activateWindow();
}

QStringList AboutBox::reportLines() const {
  return {processor_->toolTip(), system_->toolTip(), memory_->toolTip(), depth_->toolTip()};
}

bool AboutBox::animationRunning() const { return timer_->isActive(); }

QPixmap AboutBox::cornerPicture() const { return corner_->pixmap(); }

void AboutBox::dontShowClicked(bool checked) {
  // The box says "don't show", the setting says "show", hence the inversion: ticking it stores
  // false. The shared value, the settings file and the listeners of the signal are all told, so
  // they stay in step.
  const bool on = !checked;
  context_.values.openingScreen = on;
  settings::writeFlag(settings::OpeningScreen, on);
  emit openingScreenChanged(on);
}

// animation_ decides what happens; this only carries it out. step.frame is used as an index into
// frames_ for ShowFrame alone.
void AboutBox::tick() {
  const AboutAnimation::Tick step = animation_.tick();
  switch (step.step) {
    case AboutAnimation::Step::Stop: timer_->stop(); break;
    case AboutAnimation::Step::ShowFrame: corner_->setPixmap(frames_[size_t(step.frame)]); break;
    case AboutAnimation::Step::Blank: corner_->clear(); break;
  }
}

void AboutBox::finish() {
  timer_->stop();
  accept();
}

// QDialog sends Escape and the title bar's close button here, so they stop the timer and end with
// the Accepted result just as OK does.
void AboutBox::reject() { finish(); }

void AboutBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The solid fill comes first so that any area the bands leave uncovered is still navy.
  painter.fillRect(rect(), kNavy);
  for (const FadeBand& band : bands_) painter.fillRect(band.area, band.color);

  painter.setPen(kLightCyan);
  painter.setBrush(kNavy);
  // A one pixel pen draws a rectangle one pixel larger than its size each way; taking 1 off keeps
  // the 361 x 7 bar within its area.
  painter.drawRect(twipsRect(240, 1800, 5415, 105).adjusted(0, 0, -1, -1));
  painter.setPen(kLightBlue);
  painter.setBrush(Qt::NoBrush);
  painter.setRenderHint(QPainter::Antialiasing);
  // The half pixel inset puts the antialiased line on pixel centres, so its straight sides stay
  // sharp. The empty brush lets the gradient show through.
  painter.drawRoundedRect(QRectF(twipsRect(600, 3720, 4755, 1455)).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

void AboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on every show, title bar included, within the area that panels leave free; a place the
  // user dragged it to is not kept.
  if (const QScreen* screen = this->screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  // The start-up shows the hourglass while the opening screen is up; the
  // about box itself shows the normal pointer.
  if (!pointerPushed_) {
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    pointerPushed_ = true;
  }
}

void AboutBox::hideEvent(QHideEvent* event) {
  // Override cursors form a stack shared by the whole application. Restoring without a push of its
  // own would remove someone else's pointer, such as the start-up's hourglass.
  if (pointerPushed_) {
    QGuiApplication::restoreOverrideCursor();
    pointerPushed_ = false;
  }
  timer_->stop();
  QDialog::hideEvent(event);
}

}  // namespace gw
