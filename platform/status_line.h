// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line at the bottom of the main window that tells where the drawing's files went:
// the folder and how many files the last run put there; a click opens the folder in the
// desktop's file manager. Files that arrive once the run
// has ended (the animated GIF, made on a thread of its own) are counted as they come.

#include <QLabel>
#include <QString>
#include <QUrl>
#include <functional>
#include <map>
#include <utility>

class QFileSystemWatcher;

class StatusLine : public QLabel {
  Q_OBJECT

 public:
  explicit StatusLine(QWidget* parent = nullptr);

  // Before any file: where they will go.
  void ShowFolder(const QString& folder);
  // A run begins: the folder as it stands, to tell afterwards which files the run put there.
  void RunBegins(const QString& folder);
  // The run has ended: the files put in the folder since it began, counted and named.
  void RunEnds(const QString& folder);

  // With a hook, a click hands it the folder's address instead of the desktop (window tests).
  void SetOpener(std::function<void(const QUrl&)> opener) { opener_ = std::move(opener); }

  QString Folder() const { return folder_; }
  int Count() const { return count_; }
  QString FullText() const { return fullText_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  using Stamp = std::pair<unsigned long long, long long>;  // inode, modification time (ns)
  static std::map<QString, Stamp> Listing(const QString& folder);
  void Recount();
  void Show(const QString& text);
  void OpenFolder();

  QString folder_;
  int count_ = 0;
  QString fullText_;
  QString watchedFolder_;
  std::map<QString, Stamp> before_;
  QFileSystemWatcher* watcher_ = nullptr;
  bool running_ = false;  // a run that writes files is under way: the watcher is not heard
  std::function<void(const QUrl&)> opener_;
};
