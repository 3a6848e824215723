// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Readers of the files the program leaves in its folder, written from the file formats
// alone: each says whether a file is whole, and why not. The monkey runs them on every
// file that changed since it last looked.

#include <optional>
#include <string>

// What a picture must be: its size in pixels, when known.
struct PictureSize {
  int Width = 0;
  int Height = 0;
};

// A Windows bitmap: "BM", the sizes in the headers agreeing with the file, whole rows.
std::optional<std::string> BmpProblem(const std::string& bytes, std::optional<PictureSize> expected);

// A scene file named "Dôme_N-a-b[_Dual].g3d": header, one polygon a line (CR LF), the last
// polygon closing the lists, the trailer; as many faces as the dome has (Euler's formula
// for a dome of F0·T triangles) and, for the triangles, every corner on one sphere.
std::optional<std::string> SceneProblem(const std::string& fileName, const std::string& bytes);

// The companion script "X.g3d.js": one call naming X.g3d with the whole text of the scene
// file, in plain ASCII.
std::optional<std::string> CompanionProblem(const std::string& fileName, const std::string& bytes,
                                            const std::string& sceneBytes);

// The viewer page: the whole page, to its closing tag.
std::optional<std::string> PageProblem(const std::string& bytes);

// Mesh files: binary STL sizes, OFF counts, OBJ faces naming existing points.
std::optional<std::string> MeshProblem(const std::string& fileName, const std::string& bytes);

// An animated GIF: its signature and its trailer byte.
std::optional<std::string> GifProblem(const std::string& bytes);

// N, a, b and the dual mark of a name "Dôme_N-a-b[_Dual]" followed by an extension.
struct DomeName {
  int N = 0, A = 0, B = 0;
  bool Dual = false;
};
std::optional<DomeName> ReadDomeName(const std::string& fileName);
