/*
 * Builds the help dialog once and reloads its text from the given file on each showContents call.
 * The browser's own link handling is switched off, so a click reaches only the lambda here, which
 * scrolls within the loaded text. The window is placed just before it appears; a call while it is
 * visible leaves it where it is.
 */
#include "app/HelpWindow.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/Desktop.h"
#include "platform/Prompter.h"
#include "widgets/WindowPlacement.h"

namespace gw {
namespace {

// The help file is a few tens of kilobytes; anything far larger is not it.
constexpr qint64 kMaxHelpBytes = 4 * 1024 * 1024;

}  // namespace

HelpWindow::HelpWindow(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint), context_(context) {
  // A dialog, so it is transient for its owner and stays above it.
  setWindowTitle(QStringLiteral("Glyphwork 95 Help"));
  resize(560, 520);
  auto* layout = new QVBoxLayout(this);
  browser_ = new QTextBrowser(this);
  // Only the help file's own anchors are followed.
  browser_->setOpenLinks(false);
  browser_->setOpenExternalLinks(false);
  // With "#print" the path is empty and the fragment is "print", so the text scrolls;
  // "other.html#print" has a path and is ignored.
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
    if (link.isRelative() && link.path().isEmpty() && !link.fragment().isEmpty())
      browser_->scrollToAnchor(link.fragment());
  });
  layout->addWidget(browser_);
  auto* close = new QPushButton(QStringLiteral("&Close"), this);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  layout->addWidget(close, 0, Qt::AlignRight);
}

bool HelpWindow::showContents(const QString& helpFile) {
  QFile file(helpFile);
  if (!QFileInfo(helpFile).isFile() || !file.open(QIODevice::ReadOnly)) {
    context_.desktop.beep();
    context_.prompter.message(QStringLiteral("WARNING!"), helpFile + QStringLiteral(" not found!"),
                              MessageIcon::Critical);
    return false;
  }
  // Reads at most kMaxHelpBytes; the rest of a longer file is not shown.
  const QByteArray text = file.read(kMaxHelpBytes);
  browser_->setHtml(QString::fromUtf8(text));
  // Text without a "contents" anchor stays at its top.
  browser_->moveCursor(QTextCursor::Start);
  browser_->scrollToAnchor(QStringLiteral("contents"));
  if (!isVisible()) placeOverOwner();
  show();
  raise();
  activateWindow();
  return true;
}

void HelpWindow::placeOverOwner() {
  // The parent may be a child widget, so its top-level window is used.
  const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  if (!owner) {
    placeWindow(*this, pos());
    return;
  }
  const QRect ownerFrame(windowFramePosition(*owner), owner->frameGeometry().size());
  // An owner frame of 800 x 600 at (100, 100) has its centre at (499, 399); a 560 x 520 dialog
  // then goes to (219, 139).
  placeWindow(*this, ownerFrame.center() - QPoint(width() / 2, height() / 2));
}

}  // namespace gw
