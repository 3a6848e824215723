// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool LoadQtFrench(QCoreApplication& app) {
  // The translator lives as long as the application that uses it.
  auto* french = new QTranslator(&app);
  const QLocale locale(QLocale::French, QLocale::France);
  if (!french->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete french;
    return false;
  }
  QCoreApplication::installTranslator(french);
  return true;
}
