// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a message of the program is shown in its box: the icon of its kind, and the text
// laid out so that a closing mark never stands alone at the start of a line.

#include <QMessageBox>
#include <QString>
#include <string>

// Warning for what went wrong (the messages that end "Désolé !"), critical for the
// unexpected failure, information for the rest (where a file is, what a page shows).
QMessageBox::Icon MessageIcon(const std::string& text);

// Line ends as the box writes them; the blank before «!», «?», «:», «;» and «»», and after
// «««, becomes a non-breaking space, so that the mark stays with the word before it.
QString MessageShownText(const std::string& text);
