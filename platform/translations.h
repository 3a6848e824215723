// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own texts in French: the buttons of the message boxes, the file dialogs, the
// context menus of the text boxes. Orbelo speaks French whatever the desktop's language,
// so Qt's French translation is loaded always, not only under a French locale.

class QCoreApplication;

// Loads Qt's French translation (qtbase_fr, from Qt's translations folder) into the
// application. False when it is not found there; Qt then speaks English and the program
// goes on.
bool LoadQtFrench(QCoreApplication& app);
