// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small reader of Rich Text Format for the help document: groups, \par, \line, \tab,
// \b, \i, \ul, \fs, \cf with its colour table, \'hh in Windows-1252, \uN with its
// fallback, and destinations that are skipped. Whatever it does not know it passes over,
// so malformed input gives some text, never a crash or a hang.

#include <QByteArray>

class QTextDocument;

// Replaces the content of doc with the document read from data. False, and doc left
// empty, when data does not begin as Rich Text Format does ("{\rtf").
bool ReadRtf(const QByteArray& data, QTextDocument& doc);
