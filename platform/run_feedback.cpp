// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/run_feedback.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>
#include <QWidget>

// Sets the menu tips and the stop controls of the main window to match the state of a run. The
// caller hands in its actions and widgets in maps keyed by name, and a name absent from a map is
// passed over, so a partly built window does no harm. The same call serves for entering and
// leaving a state, because the flag chooses between setting and clearing. Nothing is remembered
// between calls.
const char* const kNoSceneFileTip =
    "Le mode « Etapes 1 à 7 » n'écrit pas de fichier g3d (ni la page de visualisation) : choisissez "
    "l'étape 6 ou l'étape 7 seule pour l'obtenir.";
const char* const kOnlyStep7PictureTip =
    "Dans le mode « Etapes 1 à 7 », seule l'image de l'étape 7 est enregistrée (Dôme_N-a-b_Dual.bmp), "
    "pas celle de l'étape 6.";

namespace {

QAction* ItemOf(const std::map<std::string, QAction*>& items, const char* name) {
  const auto it = items.find(name);
  return it == items.end() ? nullptr : it->second;
}

void SetTip(QAction* item, const char* tip) {
  if (!item) return;
  // A null tip clears the text; Qt then shows the action's own caption as its tool tip.
  item->setToolTip(tip ? QString::fromUtf8(tip) : QString());
  item->setStatusTip(tip ? QString::fromUtf8(tip) : QString());
  // The menu that holds the item shows the tips of its items.
  for (QObject* parent = item->parent(); parent; parent = parent->parent()) {
    // QMenu leaves the tips of its actions hidden by default, and only the nearest enclosing menu
    // needs the switch.
    if (auto* menu = qobject_cast<QMenu*>(parent)) {
      menu->setToolTipsVisible(true);
      break;
    }
  }
  if (QMenu* submenu = item->menu()) submenu->setToolTipsVisible(true);
}

}  // namespace

void ShowWhatTheModeWrites(const std::map<std::string, QAction*>& items, bool allSteps) {
  for (const char* name : {"mnuSpots", "mnuG3DCouleur", "mnuG3DOmbre"}) SetTip(ItemOf(items, name), allSteps ? kNoSceneFileTip : nullptr);
  SetTip(ItemOf(items, "mnuBmp"), allSteps ? kOnlyStep7PictureTip : nullptr);
}

void ShowStopControls(const std::map<std::string, QWidget*>& controls, QShortcut* escape, bool running) {
  if (const auto it = controls.find("cmdStop"); it != controls.end()) it->second->setVisible(running);
  if (escape) escape->setEnabled(running);
}
