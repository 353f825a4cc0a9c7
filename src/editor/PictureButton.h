#pragma once
// A button drawn with two pictures of its own: the normal face, and the
// pressed face while it is held down or latched (the selected tool). Tab
// reaches it (a click leaves the keyboard where it was) and a focus frame
// shows it; Space or Enter clicks it.

#include <QAbstractButton>

#include "editor/EditorPictures.h"

namespace gw::editor {

class PictureButton : public QAbstractButton {
  Q_OBJECT

 public:
  PictureButton(const ButtonFaces& faces, QWidget* parent = nullptr);

  void setLatched(bool latched);
  bool latched() const { return latched_; }
  bool showsPressedFace() const { return latched_ || isDown(); }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ButtonFaces faces_;
  bool latched_ = false;
};

}  // namespace gw::editor
