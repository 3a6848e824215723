// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/status_line.h"

#include <QDesktopServices>
#include <QFile>
#include <QDir>
#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QUrl>
#include <algorithm>
#include <sys/stat.h>

#include "core/files.h"

namespace {

QString Shown(const QString& folder) { return QDir::toNativeSeparators(QDir::cleanPath(folder)); }

QString FilesText(int count, const QString& folder) {
  const QString files = count == 1 ? QStringLiteral("1 fichier écrit") : QStringLiteral("%1 fichiers écrits").arg(count);
  return QStringLiteral("%1 dans le dossier « %2 » — un clic l'ouvre").arg(files, Shown(folder));
}

}  // namespace

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("lblFichiers"));
  setTextFormat(Qt::PlainText);
  setCursor(Qt::PointingHandCursor);
  // Outside the window's tab order, which is the design's; the mouse opens the folder.
  setFocusPolicy(Qt::NoFocus);
  // The path may be long: the line is cut to the window's width, the whole of it in the tip.
  setMinimumWidth(1);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setAccessibleName(QStringLiteral("Dossier des fichiers"));
  setAccessibleDescription(QStringLiteral("Ouvre le dossier où vont les fichiers du dessin"));
}

std::map<QString, StatusLine::Stamp> StatusLine::Listing(const QString& folder) {
  std::map<QString, Stamp> stamps;
  const QDir dir(folder);
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (IsTemporaryName(name.toStdString())) continue;
    struct stat info {};
    if (::stat(QFile::encodeName(dir.filePath(name)).constData(), &info) != 0) continue;
    // A file put in place under a temporary name and renamed is a new inode, even when it
    // comes in the same clock tick as the one it replaces.
    stamps[name] = {static_cast<unsigned long long>(info.st_ino),
                    static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
  }
  return stamps;
}

void StatusLine::ShowFolder(const QString& folder) {
  folder_ = folder;
  count_ = 0;
  Show(QStringLiteral("Les fichiers du dessin seront écrits dans le dossier « %1 »").arg(Shown(folder)));
}

void StatusLine::RunBegins(const QString& folder) {
  // A run that writes no file leaves the count of the last files going on.
  if (folder.isEmpty()) return;
  // The watcher is kept, only deaf while the run writes: ending a watch of the system
  // waits for the kernel, several milliseconds of the click.
  running_ = true;
  watchedFolder_ = folder;
  before_ = Listing(folder);
}

void StatusLine::RunEnds(const QString& folder) {
  if (folder.isEmpty()) return;
  if (folder != watchedFolder_) {
    // A run that began in another folder (none of the program's runs does): counted from empty.
    watchedFolder_ = folder;
    before_.clear();
  }
  running_ = false;
  Recount();
  // What still comes into the folder for this run (the GIF) is counted when it arrives.
  if (!watcher_) {
    watcher_ = new QFileSystemWatcher(this);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
      if (!running_) Recount();
    });
  }
  if (!watcher_->directories().contains(folder)) {
    if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
    if (QDir(folder).exists()) watcher_->addPath(folder);
  }
}

void StatusLine::Recount() {
  int count = 0;
  for (const auto& [name, stamp] : Listing(watchedFolder_)) {
    const auto it = before_.find(name);
    if (it == before_.end() || it->second != stamp) ++count;
  }
  // A run that wrote nothing leaves the line of the last files.
  if (count == 0) return;
  folder_ = watchedFolder_;
  count_ = count;
  Show(FilesText(count, folder_));
}

void StatusLine::Show(const QString& text) {
  fullText_ = text;
  setToolTip(text);
  setText(fontMetrics().elidedText(text, Qt::ElideMiddle, std::max(1, contentsRect().width())));
}

void StatusLine::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  setText(fontMetrics().elidedText(fullText_, Qt::ElideMiddle, std::max(1, contentsRect().width())));
}

void StatusLine::OpenFolder() {
  if (folder_.isEmpty() || !QDir(folder_).exists()) return;
  const QUrl address = QUrl::fromLocalFile(QDir::cleanPath(folder_));
  if (opener_) opener_(address);
  else QDesktopServices::openUrl(address);
}

void StatusLine::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) OpenFolder();
  QLabel::mousePressEvent(event);
}

void StatusLine::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
    OpenFolder();
    return;
  }
  QLabel::keyPressEvent(event);
}
