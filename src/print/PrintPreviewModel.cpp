/*
 * Keeps the box texts from which the print rectangle is computed and carries each change on to the
 * settings, the partner box and the preview. Typed and computed texts alike pass through write(),
 * which reports the text and then calls changed(), where armed_ decides whether anything follows.
 * Until load() has run the model is disarmed, so texts change but nothing is stored.
 */
#include "print/PrintPreviewModel.h"

#include <algorithm>
#include <cmath>

#include "platform/Desktop.h"
#include "print/PreviewPaper.h"
#include "settings/SettingValue.h"
#include "settings/Settings.h"

namespace gw {

namespace {

bool isSize(PreviewBox box) { return box == PreviewBox::Width || box == PreviewBox::Height; }

QString oneOrZero(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

QString previewNumberText(double value) { return QString::number(value, 'g', 15); }

void PrintPreviewModel::load(QSize imageSize, double scale) {
  armed_ = false;
  loading_ = true;
  scale_ = scale;
  // A height of 0 gives the ratio 1 instead of a division by zero.
  ratio_ = imageSize.height() > 0 ? float(imageSize.width()) / float(imageSize.height()) : 1.0f;
  const QString left = settings::read(settings::PrintLeft);
  const QString top = settings::read(settings::PrintTop);
  dithered_ = settings::readNumber(settings::ColorOpt) != 0;
  keepRatio_ = settings::readNumber(settings::PreserveRatio) != 0;
  // Clamped before the narrowing, so a stored 40000 becomes 32767 and does not wrap to a negative
  // step.
  increment_ = qint16(std::clamp<qint64>(settings::readInteger(settings::SpinIncrement), -32768, 32767));
  write(PreviewBox::Left, left);
  write(PreviewBox::Top, top);
  write(PreviewBox::Increment, QString::number(increment_));
  write(PreviewBox::Width, QString::number(imageSize.width()));
  write(PreviewBox::Height, QString::number(imageSize.height()));
  loading_ = false;
  // The writes above ran disarmed and redrew nothing; this one call shows them together.
  updatePreview();
  armed_ = true;
}

double PrintPreviewModel::value(PreviewBox box) const { return settings::leadingNumber(text(box)); }

void PrintPreviewModel::setText(PreviewBox box, const QString& text) { write(box, text); }

void PrintPreviewModel::write(PreviewBox box, const QString& text) {
  if (texts_[size_t(box)] == text) return;
  texts_[size_t(box)] = text;
  // Reported before changed() runs, so a correction made there, such as "0", reaches the window
  // last and stays.
  if (textChanged) textChanged(box, text);
  changed(box);
}

void PrintPreviewModel::changed(PreviewBox box) {
  // A box emptied while retyping stores nothing and keeps the last preview.
  if (!armed_ || text(box).isEmpty()) return;
  if (box == PreviewBox::Increment) {
    increment_ = qint16(std::clamp<qint64>(settings::leadingInteger(text(box)), -32768, 32767));
    settings::write(settings::SpinIncrement, text(box));
    return;
  }
  if (loading_) return;
  if (isSize(box))
    sizeChanged(box);
  else
    positionChanged(box);
}

void PrintPreviewModel::positionChanged(PreviewBox box) {
  if (value(box) < 0) {
    // The "0" written here is a change of its own, stored and previewed.
    write(box, QStringLiteral("0"));
    return;
  }
  settings::write(box == PreviewBox::Left ? settings::PrintLeft : settings::PrintTop, text(box));
  updatePreview();
}

void PrintPreviewModel::sizeChanged(PreviewBox box) {
  if (keepRatio_ && !partnerWrite_) matchPartner(box, value(box));
  updatePreview();
}

// With ratio_ 1.5, a Width of 300 writes a Height of 200, and a Height of 200 a Width of 300.
void PrintPreviewModel::matchPartner(PreviewBox box, double newValue) {
  const bool width = box == PreviewBox::Width;
  const double partner = width ? newValue / double(ratio_) : newValue * double(ratio_);
  const bool wasPartnerWrite = partnerWrite_;
  partnerWrite_ = true;
  write(width ? PreviewBox::Height : PreviewBox::Width, previewNumberText(partner));
  partnerWrite_ = wasPartnerWrite;
}

void PrintPreviewModel::spinUp(PreviewBox box) {
  switch (box) {
    case PreviewBox::Top:
      if (text(box).isEmpty()) return;
      [[fallthrough]];
    case PreviewBox::Left:
      write(box, previewNumberText(value(box) + increment_));
      updatePreview();
      return;
    case PreviewBox::Width:
    case PreviewBox::Height: spinSize(box, true); return;
    case PreviewBox::Increment: return;
  }
}

void PrintPreviewModel::spinDown(PreviewBox box) {
  switch (box) {
    case PreviewBox::Left:
    case PreviewBox::Top:
      if (value(box) > 0) {
        // While armed, a step past 0 is caught by positionChanged(): 3 less 5 writes -2, which
        // becomes "0".
        write(box, previewNumberText(value(box) - increment_));
        updatePreview();
      } else {
        write(box, QStringLiteral("0"));
      }
      return;
    case PreviewBox::Width:
    case PreviewBox::Height: spinSize(box, false); return;
    case PreviewBox::Increment: return;
  }
}

void PrintPreviewModel::spinSize(PreviewBox box, bool up) {
  // The spin buttons write both boxes themselves, with the handlers off.
  const bool wasArmed = armed_;
  armed_ = false;
  const QString old = text(box);
  const double current = value(box);
  if (up) {
    const double next = current + increment_;
    write(box, previewNumberText(next));
    if (keepRatio_) matchPartner(box, next);
    updatePreview();
  } else if (current <= 0) {
    write(box, QStringLiteral("0"));
  } else {
    const double next = current - increment_;
    write(box, previewNumberText(next));
    // The step is tried in the box first: 5 less 10 writes -5, which is below 1, so "5" comes back
    // with a beep and the partner stays untouched.
    if (value(box) >= 1) {
      if (keepRatio_) matchPartner(box, next);
      updatePreview();
    } else {
      write(box, old);
      desktop_.beep();
    }
  }
  armed_ = wasArmed;
}

void PrintPreviewModel::dropAt(QPointF topLeft) {
  // The scale is 0 until load() sets it and is the divisor below: at 0.1, a drop at pixel 30 means
  // dot 300.
  if (scale_ <= 0) return;
  write(PreviewBox::Left, shortestSingleText(float(topLeft.x() / scale_)));
  write(PreviewBox::Top, shortestSingleText(float(topLeft.y() / scale_)));
}

void PrintPreviewModel::setKeepRatio(bool on) {
  if (!armed_) return;
  // The sizes stay as they are; the ratio takes effect at the next size change.
  keepRatio_ = on;
  settings::write(settings::PreserveRatio, oneOrZero(on));
}

void PrintPreviewModel::setDithered(bool on) {
  if (!armed_) return;
  dithered_ = on;
  settings::write(settings::ColorOpt, oneOrZero(on));
}

QRectF PrintPreviewModel::printRect() const {
  return {value(PreviewBox::Left), value(PreviewBox::Top), value(PreviewBox::Width), value(PreviewBox::Height)};
}

// The reverse of dropAt(): printer dots times the scale give preview pixels.
QRectF PrintPreviewModel::previewRect() const {
  const QRectF dots = printRect();
  return {dots.x() * scale_, dots.y() * scale_, dots.width() * scale_, dots.height() * scale_};
}

void PrintPreviewModel::updatePreview() {
  if (previewChanged) previewChanged();
}

}  // namespace gw
