// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The construction window frmConstruction: the builder's tables of one dome, its radius,
// cut and shape, and the CSV file of the tables; it also writes the mesh files at the
// radius and cut chosen here. Modeless, created once and reused. The figures, the
// checks of what is typed and the files are the core's; this window only shows them.

#include <QWidget>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <future>
#include <optional>
#include <string>

#include "construction/builder_dome.h"

#include "construction/construction_choices.h"
#include "construction/net.h"
#include "construction/net_command.h"
#include "core/construction_window.h"

class QCheckBox;
class QComboBox;
class QProgressBar;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class StrutView;
class FrmHubs;

// What a save dialog asks: its title, the path it proposes (folder and name), the kinds of file.
struct FileQuestion {
  std::string title;
  std::string proposed;
  std::string filter;
};
// The path the user chose, or nothing when the dialog was cancelled.
using FileAsker = std::function<std::optional<std::string>(const FileQuestion&)>;

class FrmConstruction : public QWidget, public ConstructionWindow {
  Q_OBJECT

 public:
  // tell shows a message; the save dialogs stand over dialogOwner while this window is hidden.
  FrmConstruction(std::function<void(const std::string&)> tell, QWidget* dialogOwner);

  // With a hook, the save dialogs ask it instead of the user (window tests).
  void SetFileAsker(FileAsker asker) { asker_ = std::move(asker); }

  void ShowDome(int facesPerVertex, int a, int b, bool dual, const std::string& folder) override;
  void ExportMesh(int facesPerVertex, int a, int b, bool dual, const std::string& folder) override;
  // The net is unfolded on a thread of its own while the window goes on; the line
  // barPatron tells how far it has come, then what was written.
  void PrintNet(int facesPerVertex, int a, int b, bool dual, const std::string& folder) override;
  bool NetInProgress() const { return netJob_.valid(); }
  void WriteHubs(int facesPerVertex, int a, int b, bool dual, const std::string& folder) override;
  // The window of the hubs to print, once it has been opened.
  FrmHubs* HubsForm() const { return hubs_; }

  const ConstructionChoices& Choices() const { return choices_; }
  // The dome and the sheet shown, as the picture and the tables show them.
  const BuilderDome& Dome() const { return *dome_; }
  const ConstructionSheet& Sheet() const { return sheet_; }
  // The builder's values, as a settings store keeps them, and back.
  BuilderValues Values() const { return choices_.Request().builder; }
  void SetValues(const BuilderValues& values);
  // The radius and cut as typed and the shape, as a settings store keeps them (a value
  // the window would refuse is left aside).
  void SetRadiusAndCut(const std::string& radius, const std::string& cut, bool dual);
  // The folder each save dialog was last left in, by the dialog's title: a dialog opens
  // there again while the folder is there. Shared with the settings of the main window.
  void SetDialogFolders(std::map<std::string, std::string>* folders);

 private:
  void CommitRadius();
  void CommitCut(const QString& text);
  void CommitLength(QLineEdit* box, std::optional<std::string> (ConstructionChoices::*set)(const std::string&),
                    std::string (ConstructionChoices::*shown)() const);
  void ShowTables();
  void LightRow(int section, int row);
  void SaveCsv();
  void PrintSheet();
  void SavePdf();
  void SaveSvg();
  std::string FileStem() const;  // "Dôme_5-2-0", "Dôme_5-2-0_Dual"
  void CommitNetDiameter();
  void FollowNet();
  void ShowNetLine(const std::string& text, int done, int total);
  std::optional<std::string> Ask(const FileQuestion& question);

  std::function<void(const std::string&)> tell_;
  QWidget* dialogOwner_;
  std::string folder_;  // where the dialogs start, ending with "/"
  FileAsker asker_;
  std::map<std::string, std::string>* folders_ = nullptr;
  FrmHubs* hubs_ = nullptr;  // a window of its own, a child of this one
  ConstructionChoices choices_;
  std::string meshEnding_ = ".obj";  // the ending last chosen for a mesh file

  QLineEdit* txtRayon_;
  QComboBox* cboCoupe_;
  QComboBox* cboForme_;
  QLineEdit* txtReserve_;
  QLineEdit* txtBarre_;
  QComboBox* cboBase_;
  QLineEdit* txtMuret_;
  QTabWidget* tabTables_;
  StrutView* picEntretoises_;
  std::shared_ptr<const BuilderDome> dome_;
  ConstructionSheet sheet_;
  QPushButton* cmdCsv_;
  QCheckBox* chkTableurFrancais_;
  QToolButton* cmdImprimer_;
  QToolButton* cmdPdf_;
  QToolButton* cmdSvg_;
  // The paper model: its paper, its diameter (empty: the largest that fits), its colours.
  QComboBox* cboPapier_;
  QLineEdit* txtDiametre_;
  QCheckBox* chkCouleurs_;
  QProgressBar* barPatron_;
  std::string netDiameterText_;
  struct NetJob {
    std::string path, name;
    NetFileKind kind;
    std::string title;
  };
  NetJob netTarget_;
  // The helper thread writes the counts until the job is over: they outlive the job.
  std::atomic<int> netDone_{0}, netTotal_{0};
  std::future<NetBuild> netJob_;
  QPushButton* cmdFermer_;
};
