// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mnemonic.h"

#include <QKeySequence>
#include <QSet>

namespace {
// The shortcut Qt reads from a marked caption, such as "Alt+F", or an empty string when nothing is
// marked; comparing these makes the letter's case irrelevant.
QString KeyOf(const QString& marked) { return QKeySequence::mnemonic(marked).toString(); }
}  // namespace

QString WithMnemonic(const QString& caption, QChar preferred, const QStringList& besideIt) {
  QString text = caption;
  // Doubled before the mark goes in, or the mark itself would be doubled.
  text.replace(QLatin1Char('&'), QStringLiteral("&&"));
  QSet<QString> taken;
  for (const QString& other : besideIt) {
    const QString key = KeyOf(other);
    if (!key.isEmpty()) taken.insert(key);
  }
  const auto freeAt = [&](qsizetype at) {
    // A letter just after an "&" is passed over: in "R&&D" the D is not marked.
    return text[at].isLetterOrNumber() && (at == 0 || text[at - 1] != QLatin1Char('&')) &&
           !taken.contains(KeyOf(QStringLiteral("&") + text[at]));
  };
  qsizetype chosen = -1;
  if (!preferred.isNull()) {
    // Only the first place is tried.
    const qsizetype at = text.indexOf(preferred, 0, Qt::CaseInsensitive);
    if (at >= 0 && freeAt(at)) chosen = at;
  }
  for (qsizetype at = 0; chosen < 0 && at < text.size(); ++at) {
    if ((at == 0 || text[at - 1].isSpace()) && freeAt(at)) chosen = at;
  }
  for (qsizetype at = 0; chosen < 0 && at < text.size(); ++at) {
    if (freeAt(at)) chosen = at;
  }
  if (chosen >= 0) text.insert(chosen, QLatin1Char('&'));
  return text;
}
