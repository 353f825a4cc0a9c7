// A dialog belongs to the window the user is working in: the topmost modal
// window when one is open, else the given window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include "widgets/DialogOwner.h"

namespace gw {
namespace {

TEST(DialogOwner, IsTheTopmostModalWindowOrElseTheGivenOne) {
  QWidget main;
  QApplication::setActiveWindow(nullptr);
  EXPECT_EQ(dialogOwner(&main), &main);

  // The viewer over the main window, the print preview over the viewer.
  QDialog viewer(&main);
  viewer.setModal(true);
  viewer.show();
  EXPECT_EQ(dialogOwner(&main), &viewer);
  QDialog preview(&viewer);
  preview.setModal(true);
  preview.show();
  EXPECT_EQ(dialogOwner(&main), &preview);

  preview.hide();
  EXPECT_EQ(dialogOwner(&main), &viewer);
  viewer.hide();
  QApplication::setActiveWindow(nullptr);
  EXPECT_EQ(dialogOwner(&main), &main);
}

}  // namespace
}  // namespace gw
