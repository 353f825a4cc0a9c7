/*
 * Runs the modal preview from building the widgets to printing the image. The model owns the box
 * texts: typing is passed to it through the edits' signals, and its callbacks write texts and the
 * image rectangle back into the widgets, with mirroring_ stopping the echo. load() fills the
 * window from the printer, the settings and the image, and runs again after the printer setup. A
 * window made from a path first decodes the file within exec() and loads when the decoder
 * finishes. Printing uses the printer that the last load() picked, so the job matches what the
 * labels show.
 */
#include "print/PrintPreviewWindow.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/CaptionBar.h"
#include "imaging/PictureDecode.h"
#include "platform/Paths.h"
#include "print/PreviewPage.h"
#include "print/PrintDocument.h"
#include "print/PrinterChoice.h"
#include "print/PrinterResolution.h"
#include "print/SheetLayout.h"
#include "settings/Settings.h"

namespace gw {

namespace {

const QString kTitle = QStringLiteral("Print Preview");
const QString kPrintFailureTitle = QStringLiteral("UNEXPECTED ERROR!  (PrintFrm: SSCommand2_Click");
// What the window shows without a printer.
const QString kNoPrinterName = QStringLiteral("none");
const QString kNoPrinterHint = QStringLiteral(".\n\nAdd a printer, then click Print Settings.");

QLabel* valueLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  QFont courier(QStringLiteral("Courier New"));
  courier.setPointSizeF(8.25);
  // The hint lets Qt pick another fixed-width font where Courier New is not installed.
  courier.setStyleHint(QFont::Monospace);
  label->setFont(courier);
  label->setStyleSheet(QStringLiteral("color: darkred;"));
  return label;
}

// The flags matter only where Qt has to reduce the image's colours: diffusion spreads the error
// over neighbouring dots, while the threshold takes the nearest colour.
Qt::ImageConversionFlags paintFlags(bool dithered) {
  return dithered ? Qt::ImageConversionFlags(Qt::DiffuseDither | Qt::DiffuseAlphaDither)
                  : Qt::ImageConversionFlags(Qt::ThresholdDither);
}

}  // namespace

// Only builds the widgets; the labels, boxes and page stay unfilled until exec() or load() is
// called.
PrintPreviewWindow::PrintPreviewWindow(AppContext& context, PrinterChoice& printers, const QImage& image,
                                       QWidget* parent)
    : QDialog(parent), context_(context), printers_(printers), image_(image), model_(context.desktop) {
  build();
}

// Passes on a null image, and that together with the path is how exec() knows that a file must be
// decoded first.
PrintPreviewWindow::PrintPreviewWindow(AppContext& context, PrinterChoice& printers, const QString& path,
                                       QWidget* parent)
    : PrintPreviewWindow(context, printers, QImage(), parent) {
  path_ = path;
}

// Read by load(), so it has to be set before that call to have an effect on the page's size.
void PrintPreviewWindow::setScreenTwips(double x, double y) { screenTwips_ = ScreenTwips{x, y}; }

// Creates the widgets and connects them once. Values are left to load(), which can therefore run
// repeatedly without connecting anything twice.
void PrintPreviewWindow::build() {
  setWindowTitle(kTitle);
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowMaximizeButtonHint &
                 ~Qt::WindowContextHelpButtonHint);
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSizeF(8.25);
  setFont(arial);

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  caption_ = new CaptionBar(this, kTitle);
  root->addWidget(caption_);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(10, 8, 10, 8);
  root->addLayout(body);

  auto* settingsColumn = new QVBoxLayout;
  settingsColumn->addWidget(buildBoxes());
  settingsColumn->addWidget(buildPrinterPanel());
  settingsColumn->addStretch();
  body->addLayout(settingsColumn);

  auto* pageColumn = new QVBoxLayout;
  pageFrame_ = new QFrame(this);
  static_cast<QFrame*>(pageFrame_)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  page_ = new PreviewPage(pageFrame_);
  // The drop only changes the Left and Top texts; the image moves when the model reports the new
  // preview.
  connect(page_, &PreviewPage::dropped, this, [this](QPointF topLeft) { model_.dropAt(topLeft); });
  pageColumn->addWidget(pageFrame_, 0, Qt::AlignHCenter);
  printSettings_ = new QPushButton(QStringLiteral("Print Settings"), this);
  cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  print_ = new QPushButton(QStringLiteral("&Print"), this);
  for (QPushButton* button : {printSettings_, cancel_, print_}) {
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in another
    // widget could then click one of them.
    button->setAutoDefault(false);
    pageColumn->addWidget(button);
  }
  pageColumn->addStretch();
  body->addLayout(pageColumn);

  connect(printSettings_, &QPushButton::clicked, this, &PrintPreviewWindow::printSettings);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(print_, &QPushButton::clicked, this, &PrintPreviewWindow::printImage);

  // Set last, because the two handlers use the edits in boxes_ and page_, which must exist by
  // then.
  model_.textChanged = [this](PreviewBox box, const QString& text) { mirrorText(box, text); };
  model_.previewChanged = [this] { refreshPreview(); };
}

QWidget* PrintPreviewWindow::buildBoxes() {
  auto* panel = new QFrame(this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* grid = new QGridLayout(panel);
  const std::pair<PreviewBox, QString> rows[] = {{PreviewBox::Left, QStringLiteral("Left")},
                                                 {PreviewBox::Top, QStringLiteral("Top")},
                                                 {PreviewBox::Width, QStringLiteral("Width")},
                                                 {PreviewBox::Height, QStringLiteral("Height")}};
  int row = 0;
  for (const auto& [which, label] : rows) {
    auto* box = new QLineEdit(panel);
    box->setObjectName(label);
    box->setStyleSheet(QStringLiteral("QLineEdit { background: black; color: #00ff00; font-weight: bold; }"));
    // The filter keeps Enter from these four boxes; the Increment box below does without it.
    box->installEventFilter(this);
    box->setMaximumWidth(90);
    boxes_[which] = box;
    auto* up = new QToolButton(panel);
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(panel);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {up, down}) {
      // Holding the button down repeats clicked, so the value keeps stepping.
      button->setAutoRepeat(true);
      button->setFixedSize(16, 11);
    }
    spinUp_[which] = up;
    spinDown_[which] = down;
    // The init-capture is needed because C++17 lambdas cannot capture a structured binding by its
    // plain name.
    connect(up, &QToolButton::clicked, this, [this, which = which] { model_.spinUp(which); });
    connect(down, &QToolButton::clicked, this, [this, which = which] { model_.spinDown(which); });
    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    spin->addWidget(up);
    spin->addWidget(down);
    grid->addWidget(new QLabel(label, panel), row, 0);
    grid->addWidget(box, row, 1);
    grid->addLayout(spin, row, 2);
    ++row;
  }
  auto* increment = new QLineEdit(panel);
  increment->setObjectName(QStringLiteral("Increment"));
  increment->setMaximumWidth(50);
  boxes_[PreviewBox::Increment] = increment;
  grid->addWidget(new QLabel(QStringLiteral("Increment"), panel), row, 0);
  auto* incrementRow = new QHBoxLayout;
  incrementRow->addWidget(increment);
  incrementRow->addWidget(new QLabel(QStringLiteral("dot(s)"), panel));
  grid->addLayout(incrementRow, row, 1, 1, 2);
  ++row;
  keepRatio_ = new QCheckBox(QStringLiteral("Preserve aspect ratio"), panel);
  grid->addWidget(keepRatio_, row, 0, 1, 3);

  for (const auto& [which, box] : boxes_)
    connect(box, &QLineEdit::textChanged, this, [this, which = which](const QString& text) {
      // Text that mirrorText() puts into an edit raises this signal too; the flag keeps it from
      // going back to the model as if typed.
      if (!mirroring_) model_.setText(which, text);
    });
  connect(keepRatio_, &QCheckBox::toggled, this, [this](bool on) { model_.setKeepRatio(on); });
  return panel;
}

QWidget* PrintPreviewWindow::buildPrinterPanel() {
  auto* panel = new QFrame(this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* grid = new QGridLayout(panel);
  printerName_ = valueLabel(panel);
  resolution_ = valueLabel(panel);
  copies_ = valueLabel(panel);
  orientation_ = valueLabel(panel);
  paperSize_ = valueLabel(panel);
  auto* resolutionRow = new QHBoxLayout;
  resolutionRow->addWidget(resolution_);
  resolutionRow->addWidget(new QLabel(QStringLiteral("dpi"), panel));
  resolutionRow->addStretch();
  grid->addWidget(new QLabel(QStringLiteral("Printer:"), panel), 0, 0);
  grid->addWidget(printerName_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Print resolution:"), panel), 1, 0);
  grid->addLayout(resolutionRow, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Number of copie(s):"), panel), 2, 0);
  grid->addWidget(copies_, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Print orientation:"), panel), 3, 0);
  grid->addWidget(orientation_, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("Paper size:"), panel), 4, 0);
  grid->addWidget(paperSize_, 4, 1);
  dithered_ = new QCheckBox(QStringLiteral("Use dithered colors"), panel);
  grid->addWidget(dithered_, 5, 0, 1, 2);
  connect(dithered_, &QCheckBox::toggled, this, [this](bool on) {
    // Ignored while load() is under way, since load() itself sets the shared value and the page
    // from the model. Once armed, a click updates the stored option, the shared value and the page
    // together.
    if (!model_.armed()) return;
    model_.setDithered(on);
    context_.values.ditheredPainting = on;
    page_->setDithered(on);
  });
  return panel;
}

// Picks the printer, shapes the page, then loads the model, in that order because the model needs
// the scale that comes out of the page geometry. A missing printer only disables Print and puts a
// message on the page; a missing image is what makes this return false, and it leaves the model
// disarmed.
bool PrintPreviewWindow::load() {
  model_.disarm();
  // The printer the print goes to is the one this load shows.
  printer_ = printers_.printerForJob();
  PrinterDetails details;
  // Without a printer, this size and the default PrinterDetails give the empty page its shape.
  PrintableSize shown{7.5f, 10.5f};
  if (printer_) {
    // Comes before the details are read, so that they describe the printer as it stands after this
    // call.
    fitToDeviceResolution(*printer_);
    details = printerDetails(*printer_);
    // If the paper's printable size is not known, the user is asked for it before the labels and
    // the page are filled.
    const std::optional<PrintableSize> known = knownPrintableSize(details.paperCode, details.orientation);
    shown = known ? *known : askPrintableSize(context_.prompter);
    showPrinter(details, shown);
  } else {
    context_.prompter.message(kPrintErrorTitle, kNoPrinterText, MessageIcon::Critical);
    showNoPrinter();
  }
  print_->setEnabled(bool(printer_));
  page_->setMessage(printer_ ? QString() : kNoPrinterText + kNoPrinterHint);

  const ScreenTwips screen = screenTwips_.value_or(primaryScreenTwips());
  const PreviewGeometry geometry = previewGeometry(details.orientation, shown, details.resolution, screen.x, screen.y);
  applyGeometry(geometry);

  // Checked only after the page is laid out, so a window without an image still shows its printer
  // and page up to this point.
  if (image_.isNull()) {
    context_.desktop.beep();
    context_.prompter.message(QStringLiteral("WARNING"), QStringLiteral("No current image to print!"),
                              MessageIcon::Warning);
    return false;
  }
  page_->setImage(image_);
  // The image's pixels become printer dots: 600 pixels print 600 dots wide, or 2 inches at 300
  // dpi. A reload after the printer setup therefore drops a typed Width and Height, while Left and
  // Top come back from the settings.
  model_.load(image_.size(), geometry.scale());
  for (auto [check, on] : {std::pair{keepRatio_, model_.keepRatio()}, std::pair{dithered_, model_.dithered()}}) {
    // The model is armed again here, so an unblocked toggled signal would store the option as if
    // the user had clicked. The earlier blocking state is put back afterwards.
    const bool blocked = check->blockSignals(true);
    check->setChecked(on);
    check->blockSignals(blocked);
  }
  context_.values.ditheredPainting = model_.dithered();
  page_->setDithered(model_.dithered());
  refreshPreview();
  return true;
}

void PrintPreviewWindow::showPrinter(const PrinterDetails& details, const PrintableSize& size) {
  printerName_->setText(details.name);
  resolution_->setText(QString::number(details.resolution));
  copies_->setText(QString::number(details.copies));
  orientation_->setText(details.orientation == PaperOrientation::Portrait ? QStringLiteral("Portrait")
                                                                          : QStringLiteral("Landscape"));
  paperSize_->setText(paperSizeText(size));
}

// Dashes replace the values of an earlier load, which would otherwise stay visible after the
// printer has gone.
void PrintPreviewWindow::showNoPrinter() {
  printerName_->setText(kNoPrinterName);
  for (QLabel* label : {resolution_, copies_, orientation_, paperSize_}) label->setText(QStringLiteral("-"));
}

// Sizes the frame, page, buttons and window from the computed geometry. The page is centred in its
// frame: a page 160 wide in a frame of 200 starts at 20.
void PrintPreviewWindow::applyGeometry(const PreviewGeometry& geometry) {
  pageFrame_->setFixedSize(geometry.pageFrame);
  page_->setFixedSize(geometry.page);
  page_->move((geometry.pageFrame.width() - geometry.page.width()) / 2,
              (geometry.pageFrame.height() - geometry.page.height()) / 2);
  for (QPushButton* button : {printSettings_, cancel_, print_}) button->setFixedWidth(geometry.pageFrame.width());
  // The geometry's window height does not count the caption bar, so its height is added here.
  const QSize wanted(geometry.window.width(), geometry.window.height() + caption_->sizeHint().height());
  // Makes the layout take in the fixed sizes set above before its minimum size is asked for; the
  // window then grows if the widgets need more room than the geometry gives.
  layout()->activate();
  setFixedSize(wanted.expandedTo(layout()->minimumSize()));
  centre();
}

void PrintPreviewWindow::refreshPreview() { page_->setImageRect(model_.previewRect()); }

// Copies a model text into its edit. An equal text is left alone because setText() moves the
// cursor to the end, which would disturb someone typing in the middle.
void PrintPreviewWindow::mirrorText(PreviewBox box, const QString& text) {
  QLineEdit* edit = boxes_.at(box);
  if (edit->text() == text) return;
  const bool was = mirroring_;
  mirroring_ = true;
  edit->setText(text);
  // Restored and not simply cleared, so a nested call does not end the outer one's protection.
  mirroring_ = was;
}

void PrintPreviewWindow::printImage() {
  // This copy shares ownership, so the printer lives until the function ends even if printer_
  // changes meanwhile.
  const std::shared_ptr<QPrinter> printer = printer_;
  if (!printer) {
    context_.prompter.message(kPrintErrorTitle, kNoPrinterText, MessageIcon::Critical);
    reject();
    return;
  }
  Status job = success();
  {
    // The block ends the busy pointer's life before a failure message can open.
    BusyPointer busy;
    const bool dithered = settings::readNumber(settings::DitherPaint) != 0;
    context_.values.ditheredPainting = dithered;
    // Taken once before the job starts, in printer dots, so the painting does not depend on the
    // boxes any more.
    const QRectF target = model_.printRect();
    job = printDocument(*printer, [&](QPainter& painter) {
      // A width or height of 0 or less makes the target empty; the document is still printed, with
      // nothing painted on it.
      if (!image_.isNull() && !target.isEmpty())
        painter.drawImage(target, image_, QRectF(image_.rect()), paintFlags(dithered));
    });
  }
  // A failed job is reported, yet the window closes as after a good one, so an accepted result
  // does not tell the caller that the print worked.
  if (!job) {
    context_.desktop.beep();
    context_.prompter.message(kPrintFailureTitle, job.failure().text, MessageIcon::Critical);
  }
  accept();
}

void PrintPreviewWindow::printSettings() {
  // With no printer at all there is nothing to set up; the reload below
  // looks again (a printer may have been added) and tells the user once.
  if (printer_) printers_.setup(context_.prompter);
  // The user may have changed the printer or its paper, so everything shown is read afresh.
  if (!load()) reject();
}

// With a file still to decode, decodeFile() only starts the work; its result arrives in the event
// loop that QDialog::exec() runs. Otherwise the load comes first, and a failed one returns
// Rejected without the window being shown.
int PrintPreviewWindow::exec() {
  if (!path_.isEmpty() && image_.isNull()) {
    decodeFile();
    return QDialog::exec();
  }
  if (!load()) return QDialog::Rejected;
  return QDialog::exec();
}

void PrintPreviewWindow::decodeFile() {
  // The window shows that it is busy and answers meanwhile; "Cancel" or
  // closing it stops the decode at once.
  print_->setEnabled(false);
  printSettings_->setEnabled(false);
  page_->setMessage(QStringLiteral("Reading %1 ...").arg(fileNameOfPath(path_)));
  setCursor(Qt::BusyCursor);
  decode_ = new imaging::PictureDecode(this);
  // However the dialog is closed, its finished signal cancels the decoder.
  connect(this, &QDialog::finished, decode_, &imaging::PictureDecode::cancel);
  connect(decode_, &imaging::PictureDecode::finished, this, [this] {
    unsetCursor();
    printSettings_->setEnabled(true);
    const Outcome<imaging::DecodeResult> decoded = decode_->result();
    // A cancelled decode ends here, because the dialog is already closing and must not load or
    // show messages.
    if (!decoded && decoded.errorNumber() == err::Cancelled) return;
    // After any other failure image_ stays null, so load() gives its warning about the missing
    // image and the window closes.
    if (decoded) image_ = decoded->picture;
    if (!load()) reject();
  });
  imaging::DecodeRequest request;
  request.path = path_;
  decode_->start(request);
}

// Returning true swallows the key before the edit or the dialog sees it; other events take the
// normal path.
bool PrintPreviewWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter in a position or size box does nothing (it would press a button).
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void PrintPreviewWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  centre();
  // Has no effect while Print is disabled, as during a decode, since Qt gives no focus to a
  // disabled widget.
  print_->setFocus();
}

// Adds the screen's own origin, which need not be 0,0 with several monitors. On a screen 1920 wide
// starting at 0, a window of 600 goes to x = 660. Without a screen the window stays where it is.
void PrintPreviewWindow::centre() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

}  // namespace gw
