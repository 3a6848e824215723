// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window frmMoyeux, «Moyeux à imprimer»: the strut diameter, socket depth and wall
// of the hubs to print for the dome of the construction window, a folder to write them
// in, and a progress line while the parts are built. The parts and their files are the
// core's (output/hub_files.h); this window only asks and shows.

#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "output/meshes/hub_files.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The folder the user chose, from a start folder, or nothing when the dialog was cancelled.
using FolderAsker = std::function<std::optional<std::string>(const std::string& title, const std::string& start)>;

class FrmHubs : public QWidget {
  Q_OBJECT

 public:
  // tell shows a message.
  explicit FrmHubs(std::function<void(const std::string&)> tell, QWidget* parent = nullptr);

  // With a hook, the folder dialog asks it instead of the user (window tests).
  void SetFolderAsker(FolderAsker asker) { asker_ = std::move(asker); }
  // With a map, the folder dialog opens in the folder last chosen, kept there under the
  // dialog's title (the settings keep the map from one session to the next).
  void SetDialogFolders(std::map<std::string, std::string>* folders) { folders_ = folders; }

  // Shows the window on the dome (its shape and cut); the folder dialog starts in folder.
  void ShowDome(const DomeRequest& dome, const std::string& folder);

  // Reads the boxes, asks for the folder, builds every part and writes the files.
  void WriteHubs();

 private:
  std::optional<HubPrintSettings> ReadSettings();

  std::function<void(const std::string&)> tell_;
  FolderAsker asker_;
  std::map<std::string, std::string>* folders_ = nullptr;
  HubsRequest request_;
  std::string folder_;

  QLineEdit* txtDiametre_;
  QLineEdit* txtProfondeur_;
  QLineEdit* txtParoi_;
  QLabel* lblProgression_;
  QPushButton* cmdEcrire_;
  QPushButton* cmdFermer_;
};
