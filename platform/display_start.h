// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Qt application on the window system. With no display to open a window on, the
// program says so in French on standard error and ends with status 1, instead of Qt's
// abort and its advice to reinstall.

#include <QApplication>
#include <memory>

// Nothing when there is no display (the message is already shown): the program ends with 1.
std::unique_ptr<QApplication> StartOnDisplay(int& argc, char** argv);
