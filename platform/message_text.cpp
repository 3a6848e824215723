// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/message_text.h"

#include <QRegularExpression>

// Sorts a message into an icon by phrases found in its text and prepares that text for display;
// the unexpected-failure phrase is tested first, so a message that also holds the apology stays
// critical.
QMessageBox::Icon MessageIcon(const std::string& text) {
  if (text.find("Erreur imprévue") != std::string::npos) return QMessageBox::Critical;
  if (text.find("Désolé") != std::string::npos) return QMessageBox::Warning;
  return QMessageBox::Information;
}

QString MessageShownText(const std::string& text) {
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // Pairs go first, or the next step would turn each one into two line ends.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  static const QRegularExpression beforeMark(QStringLiteral("[ \\t]+([!?:;\\x{00BB}])"));
  static const QRegularExpression afterQuote(QStringLiteral("\\x{00AB}[ \\t]+"));
  shown.replace(beforeMark, QStringLiteral("\u00A0\\1"));
  shown.replace(afterQuote, QStringLiteral("\u00AB\u00A0"));
  return shown;
}
