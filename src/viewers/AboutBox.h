#pragma once
// The about box, which is also the opening screen: the product title with
// its shadow, the version, a slogan, the report on this computer
// (processor, operating system, memory, colour depth) over a blue
// gradient, a small frame animation in the top-right corner, "OK" and the
// check box "Don't show this screen next time".
//
// The report and the gradient are made again at every opening; the
// animation's frame and cycle count belong to the window object, so one
// object plays its three cycles once per run.

#include <QDialog>
#include <QPixmap>
#include <array>
#include <functional>
#include <vector>

#include "platform/SystemInfo.h"
#include "settings/AppContext.h"
#include "viewers/about/AboutAnimation.h"
#include "viewers/about/FadeBands.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace gw {

class AboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit AboutBox(AppContext& context, QWidget* parent = nullptr);

  // The opening screen and the editor's "&About": returns when "OK" closes it.
  void showModal();
  // The main window's "A&bout": shows it without blocking.
  void showModeless();

  // Where the report comes from; by default the running system. Tests
  // force their own inputs.
  void setSystemInfoSource(std::function<SystemInfo()> source) { infoSource_ = std::move(source); }

  // The four report lines as last shown (processor, system, memory, depth).
  QStringList reportLines() const;
  QCheckBox* dontShowCheckBox() const { return dontShow_; }
  QPushButton* okButton() const { return ok_; }
  const AboutAnimation& animation() const { return animation_; }
  bool animationRunning() const;
  // The picture of the animation corner (null when blank).
  QPixmap cornerPicture() const;

  // The window's fixed size: 5910 x 6480 twips.
  static QSize windowSize();

 signals:
  void openingScreenChanged(bool on);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void reject() override;

 private:
  void build();
  void prepareOpening();
  void dontShowClicked(bool checked);
  void tick();
  void finish();

  AppContext& context_;
  std::function<SystemInfo()> infoSource_;
  std::vector<FadeBand> bands_;
  AboutAnimation animation_;
  std::array<QPixmap, kAnimationFrames> frames_;

  QLabel* processor_ = nullptr;
  QLabel* system_ = nullptr;
  QLabel* memory_ = nullptr;
  QLabel* depth_ = nullptr;
  QLabel* corner_ = nullptr;
  QCheckBox* dontShow_ = nullptr;
  QPushButton* ok_ = nullptr;
  QTimer* timer_ = nullptr;
  bool pointerPushed_ = false;
};

}  // namespace gw
