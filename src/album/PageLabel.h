#pragma once
// A page number under one page of the album, in a small raised panel; a
// click turns the pages, and so do Space and Enter when Tab has brought the
// keyboard to it (a focus frame shows it).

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
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* label_;
};

}  // namespace gw
