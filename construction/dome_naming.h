// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a builder calls a dome: its class, its hand, its frequency.

#include <string>

enum class DomeClass { One, Two, Three };

// Class I when b = 0, II when a = b, III otherwise.
DomeClass ClassOf(int a, int b);

// "I", "II", or "III, main droite" for a class III dome. Walking the struts from one
// N-way hub to the next, seen from outside, goes a struts straight on, then turns 60°
// and goes b more: for every class III dome of the program (a > b) that turn is to the
// right, and its mirror image, which turns left, has the same struts.
std::string ClassText(int a, int b);

// The frequency a + b, written «3V».
std::string FrequencyText(int a, int b);

// "tétraèdre", "octaèdre" or "icosaèdre" for N = 3, 4, 5.
std::string PolyhedronName(int facesPerVertex);
