// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of a dome's parameters and every word said about them, in one place: N is
// 3, 4 or 5; 1 ≤ a ≤ 33; 0 ≤ b ≤ a; a² + ab + b² ≤ 1092. The window and the command
// lines apply the same rules but read the numbers differently: the Draw command takes
// the nearest whole number of each box and puts a refused box right, message by
// message; a command line or a menu wants whole numbers as typed and refuses them at once.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/message.h"

// The largest density T accepted: 30·T edges of an icosahedral dome must fit a signed
// 16-bit count (the integer part of 2^15 / 30).
constexpr std::int16_t kLatticeDensityLimit = 32768 / 30;
// The largest a that the checks and the tables accept (the record's MaxA at start-up).
constexpr int kLargestLatticeA = 33;

// ---- The rules.
bool FacesPerVertexFits(int facesPerVertex);
bool LatticeDensityFits(int a, int b);

// ---- Whole numbers as typed on a command line or read from the boxes by a menu.

// Why N, a and b name no dome of the program, in French without a final stop («N doit
// valoir 3, 4 ou 5»); nothing when they name one.
std::optional<std::string> DomeParametersReason(int facesPerVertex, int a, int b);
// The same reason as a sentence, with its final stop.
std::optional<std::string> DomeParametersProblem(int facesPerVertex, int a, int b);
// «a doit être un nombre entier, pas « 2,5 ».» for the parameter named (N, a or b); the
// text typed comes quoted as the caller shows it (a command line shortens a long one).
std::string NotAWholeNumberReason(const std::string& name, const std::string& quotedTyped);

// The note told when a box holds a number that is not whole and the window takes the
// nearest whole number instead, halves to even («2.5» for a is 2): the same words
// wherever the boxes are read. Nothing when typed is whole or no number.
std::optional<Message> RoundedNumberNote(const std::string& name, const std::string& typed);

// ---- The Draw command.

// N as the Draw command reads it from its box: the nearest whole number when it fits 16
// bits, and the refusal when it is not 3, 4 or 5 (the box then goes back to 5).
struct FacesPerVertexReading {
  std::optional<std::int16_t> Whole;
  std::optional<Message> Refusal;
};
FacesPerVertexReading ReadFacesPerVertex(const std::string& typed);

// The change rule of N's box: only "3", "4" and "5" are taken; this is said of anything else.
Message FacesPerVertexChoiceRefusal();

// a and b as the Draw command reads them from their boxes, each to its nearest whole
// number (halves to even). Each refusal is told in turn and puts its box right before
// the next check: a refused goes to 1, b refused to 0, a b above a to the text of a's box.
enum class LatticeBox { A, B };
struct LatticeCorrection {
  Message Said;
  LatticeBox Box;
  std::string Shown;  // what the box shows from then on
};
struct LatticeReading {
  std::int16_t A = 1;
  std::int16_t B = 0;
  std::vector<LatticeCorrection> Corrections;  // in the order they are told
  std::vector<Message> Notes;                  // a or b taken to its nearest whole number
};
LatticeReading ReadLatticeParameters(const std::string& typedA, const std::string& typedB, int largestA);
