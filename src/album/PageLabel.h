#pragma once
// A page number under one page of the album, in a small raised panel; a
// click turns the pages.

#include <QFrame>

class QLabel;

namespace gw {

class PageLabel : public QFrame {
  Q_OBJECT

 public:
  explicit PageLabel(QWidget* parent = nullptr);
  void setText(const QString& text);
  QString text() const;

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QLabel* label_;
};

}  // namespace gw
