// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Alt+letter of a menu or a menu item, marked with "&" in its caption so that the
// caption reads the same with the letter underlined.

#include <QChar>
#include <QString>
#include <QStringList>

// The caption (an "&" of its own doubled) with one letter marked: the preferred one where it
// first stands, when no caption beside it (their "&" marks as Qt reads them) has that
// letter; else the first free initial of its words; else its first free letter or digit;
// else none. A null preferred letter asks for the first free one.
QString WithMnemonic(const QString& caption, QChar preferred, const QStringList& besideIt);
