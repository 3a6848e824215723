#pragma once
// The construction window frmConstruction: the builder's tables of one dome, its radius,
// cut and shape, and the CSV file of the tables; it also writes the mesh files at the
// radius and cut chosen here. Modeless, created once and reused. The figures, the
// checks of what is typed and the files are the core's; this window only shows them.

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "construction/builder_dome.h"

#include "construction/construction_choices.h"
#include "core/construction_window.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class StrutView;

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

  const ConstructionChoices& Choices() const { return choices_; }
  // The dome and the sheet shown, as the picture and the tables show them.
  const BuilderDome& Dome() const { return *dome_; }
  const ConstructionSheet& Sheet() const { return sheet_; }
  // The builder's values, as a settings store keeps them, and back.
  BuilderValues Values() const { return choices_.Request().builder; }
  void SetValues(const BuilderValues& values);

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
  std::optional<std::string> Ask(const FileQuestion& question);

  std::function<void(const std::string&)> tell_;
  QWidget* dialogOwner_;
  std::string folder_;  // where the dialogs start, ending with "/"
  FileAsker asker_;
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
  QPushButton* cmdFermer_;
};
