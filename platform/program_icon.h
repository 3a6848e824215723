// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's icon, in every size built into the program.

#include <QIcon>

QIcon ProgramIcon();
