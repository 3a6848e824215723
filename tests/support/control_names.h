// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names of the main window's controls and menu items, with their kind, so that the
// fake window fails a test that reaches a control the window does not have: a misspelt
// name would otherwise read as an empty text or an unchecked item and pass unnoticed.

#include <initializer_list>
#include <string>

enum class ControlKind { Window, Picture, TextBox, Label, Button, ScrollBar, List, MenuItem };

// The kind of the named control, or false when the main window has no such control.
bool FindControl(const std::string& name, ControlKind& kind);

// Each name of the list, in the window's order; for the window tests that compare it with
// the real window.
int ControlCount();
const char* ControlNameAt(int i);
ControlKind ControlKindAt(int i);

// Adds a test failure unless the main window has a control of that name and of one of
// the kinds given (any kind when none is given); operation names what the test asked for.
void ExpectControl(const std::string& name, const char* operation, std::initializer_list<ControlKind> kinds = {});
