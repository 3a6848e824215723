// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window Form1 on Qt: every control of the window design at its place, the menu
// bar, and the window operations the logic asks for. Controls and menu items carry their
// design names as objectName.

#include <QImage>
#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/window.h"
#include "platform/frm_construction.h"

class QAction;
class QMenu;
class QPrinter;
class QTimer;
class QtCanvas;
class FrmHelp;
class WindowLayout;
class StatusLine;

class Form1 : public QMainWindow, public Window {
  Q_OBJECT

 public:
  explicit Form1(QWidget* parent = nullptr);
  ~Form1() override;

  // The canvas pct1.
  QtCanvas& Pct1() { return *pct1_; }

  // With a hook, messages go to it instead of a modal box (window tests).
  void SetMessageHook(std::function<void(const std::string&)> hook) { messageHook_ = std::move(hook); }
  // With a hook, the save dialogs ask it for the file name instead of the user (window tests).
  void SetFileAsker(FileAsker asker);
  // With a hook, printing asks it instead of the print dialog; false cancels (window tests).
  void SetPrintAsker(std::function<bool(QPrinter&)> asker) { printAsker_ = std::move(asker); }

  // The picture's commands (picture_menu.cpp): the picture as the canvas shows it.
  QImage PictureOnScreen() const;
  void CopyPictureToClipboard();
  void SavePictureAs();
  void PrintPictureAsked();

  // Twips of the window design to pixels, 15 twips a pixel.
  static int TwipsToPixels(double twips);

  void SetEvents(WindowEvents* events) override { events_ = events; }

  std::string Text(const std::string& box) const override;
  void SetText(const std::string& box, const std::string& text) override;
  void SetFocus(const std::string& control) override;

  int Value(const std::string& bar) const override;
  void SetValue(const std::string& bar, int value) override;

  bool Enabled(const std::string& control) const override;
  void SetEnabled(const std::string& control, bool enabled) override;
  bool Visible(const std::string& control) const override;
  void SetVisible(const std::string& control, bool visible) override;
  void SetBounds(const std::string& control, int left, int top, int width, int height) override;
  void Redraw(const std::string& control) override;

  bool Checked(const std::string& item) const override;
  void SetChecked(const std::string& item, bool checked) override;

  void ListClear(const std::string& list) override;
  void ListAdd(const std::string& list, const std::string& row) override;
  int ListCount(const std::string& list) const override;
  std::string ListRow(const std::string& list, int row) const override;
  int ListSelected(const std::string& list) const override;

  void SetCaption(const std::string& text) override;
  std::string Caption() const override;
  void RefreshWindow() override;
  void ShowMessage(const std::string& text) override;
  void SetBusyPointer() override;
  void SetNormalPointer() override;
  void LetEventsRun() override;
  void Quit() override;
  bool Quitting() const override { return quitting_; }
  void LetQuitThrough() override;
  void RunBegins(const std::string& folder) override;
  void RunEnds(const std::string& folder) override;
  void StopRun() override;
  bool RunStopped() const override { return quitting_ || stopAsked_; }
  void ShowFilesFolder(const std::string& folder) override;
  // The line at the bottom that tells where the files went.
  StatusLine& FilesLine() const { return *statusLine_; }

  double MonotonicSeconds() override;
  void SleepSeconds(double seconds) override;
  void RepeatWhile(double seconds, std::function<bool()> task) override;

  std::string ProgramFolder() const override;
  std::string UserFilesFolder() const override;
  HelpWindow& Help() override;
  ConstructionWindow& Construction() override;
  // The folder each file dialog was last left in, by the dialog's title. Only with kept
  // settings do the dialogs open there again; without, they open where the files go.
  std::map<std::string, std::string>& DialogFolders() { return dialogFolders_; }
  void KeepDialogFolders();
  // The construction window once it has been asked for; nothing before.
  FrmConstruction* ConstructionForm() const { return construction_.get(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  void BuildKeyboard();
  // The window as it follows its size and the screen (form1_view.cpp).
  void BuildLayout();
  void BuildAccess();
  void BuildPictureMenu();
  std::optional<std::string> AskFile(const FileQuestion& question);
  void FitOnScreen();
  void FitEveryValue(const char* boxName, const char* barName);
  QAction* AddItem(QMenu* menu, const char* name, const char* caption, bool checkable);
  QMenu* AddSubmenu(QMenu* parent, const char* name, const char* caption);
  void Place(QWidget* widget, const char* name, int left, int top, int width, int height);

  QWidget* Control(const std::string& name) const;
  QAction* Item(const std::string& name) const;
  template <class T>
  T* ControlAs(const std::string& name) const;

  WindowEvents* events_ = nullptr;
  QWidget* client_ = nullptr;
  QtCanvas* pct1_ = nullptr;
  std::map<std::string, QWidget*> controls_;
  std::map<std::string, QAction*> items_;
  std::unique_ptr<FrmHelp> help_;
  std::unique_ptr<FrmConstruction> construction_;
  FileAsker fileAsker_;
  std::function<bool(QPrinter&)> printAsker_;
  std::function<void(const std::string&)> messageHook_;
  bool busy_ = false;
  bool quitting_ = false;
  WindowLayout* layout_ = nullptr;
  QTimer* resizeTimer_ = nullptr;  // one redraw for a burst of resizes
  bool fittedOnScreen_ = false;
  bool running_ = false;    // a run of the steps is under way
  bool stopAsked_ = false;  // the user asked to stop it
  StatusLine* statusLine_ = nullptr;
  std::map<std::string, std::string> dialogFolders_;
  bool keepDialogFolders_ = false;
};
