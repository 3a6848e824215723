// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one record of the program: everything the main window knows, field by field, in
// the order the program declares them. Tables are indexed from 1 (see one_based.h).

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "core/drawing_request.h"
#include "core/one_based.h"

class SceneStream;

// The scene file of the current run, held in memory until its trailer and then written
// under a temporary name and renamed, so no half-written file ever carries its name. A
// large one goes to the disc as it is made, into files that have no name until the
// trailer (output/scene/scene_file.cpp).
struct SceneInProgress {
  std::string FileBase;  // the DomeFileBase of the file opened by this run
  std::string Text;      // the lines so far, CR LF ended, until they go to Stream (which takes the rest)
  std::shared_ptr<SceneStream> Stream;  // the files being written, once the text is large
  bool KeptWhole = false;  // no such files could be had: the text waits whole for its end
  bool Open = false;
  bool LastLineWritten = false;
  bool Written = false;  // complete and in place
  bool CompanionFailed = false;  // its companion script could not be put beside it
};

// The run in progress and the request kept for after it. Requests, weakest first: a later
// Draw command includes a redraw, so it is never replaced by one.
struct RequestQueue {
  // Each includes what comes before it: a redraw for the view alone (the canvas resized),
  // a redraw with the view's files, a Draw command.
  static constexpr std::int16_t kNone = 0, kView = 1, kRedraw = 2, kDraw = 3;
  bool Busy = false;                 // a Draw command or a redraw is being served
  bool StepsRunning = false;         // RunSteps is drawing
  std::int16_t Pending = kNone;      // run once the current one ends
};

// geometry: the lattice of the model face as numbers (defined there).
struct ModelLattice;
// render: what the dome pictures build once from the lattice and the topology and keep for
// every redraw that follows (defined there).
struct DomeTables;
// output: the frames kept for the animated GIF and its assembly (defined there).
class GifAssembly;

struct DomeState {
  float Phi = 0;
  float PiValue = 0;
  std::string AppDir;  // the program's folder, ending with "/"
  std::int16_t CanvasWidth = 0, CanvasHeight = 0;
  float OriginShift = 0.3f;
  float NegHalfWidth = 0;
  float HalfWidth = 0;
  float WorldBottom = -2.2f, WorldTop = 2.2f;
  float WorldLeft = 0, WorldRight = 0;
  std::int16_t FacesPerVertex = 5;
  std::int16_t PolyFaceCount = 0, PolyEdgeCount = 0, PolyVertexCount = 0;
  std::int16_t LatticeA = 0, LatticeB = 0;
  std::int16_t LatticeGcd = 0;
  std::int16_t MaxA = 33;
  std::int16_t Density = 0;
  Table1<std::string> TableEntries = Table1<std::string>(364);
  Table1<std::string> FaceVertices;
  Table1<std::string> FaceVerticesSorted;
  Table1<std::string> AdjacencyTriplets;
  Table1<std::string> LatticeTriangles;
  FixedTable<std::int16_t, 3> CornerTriangles;
  Table2<float> NgonVertices;       // 1..5 × 1..N·V0: x, y, z, vertex, ring position
  Table2<std::string> VertexFaces;  // 1..N × 1..V0
  Table1<std::string> VertexNeighbours;
  Table1<std::string> EdgeList;
  Table1<std::string> LatticeSegments;
  Table2<std::int16_t> NeighbourSteps = Table2<std::int16_t>(2, 6);  // (1, k) Δs, (2, k) Δt
  float Circumradius = 0;
  Table2<float> BaseVertices;  // 1..3 × 1..V0
  Table2<float> ViewVertices;  // 1..3 × 1..V0
  float AxisX = 0, AxisY = 0, AxisZ = 0;
  OffsetGrid<std::string> PointClass;  // (t, s), t = −1..a+b, s = −b−1..a
  Table1<std::string> ModelPoints;
  std::int16_t ModelPointCount = 0;
  std::int16_t DomeShown = 0;
  FixedTable<std::int16_t, 7> StepOn{{0, 0, 0, 0, 0, 1, 0}};
  std::int16_t AllSteps = 0;
  std::int16_t GifMode = 0;
  std::int16_t ViewerHintShown = 0;
  std::int16_t PauseSeconds = 1;
  std::int16_t RunPause = 0;
  std::int16_t ModelFace = 0, ModelTopVertex = 0;
  std::int16_t SumLinesFirst = 0, SumLinesLast = 0, SLinesFirst = 0, SLinesLast = 0,
               TLinesFirst = 0, TLinesLast = 0;
  Table3<double> HexagonVertices;  // 1..3 × 1..6 × 1..F0·(M−3)
  FixedTable<float, 3> Light1, Light2, Light3, Light4;  // x, y, z
  std::string EdgeColorText;
  std::string SceneTrailer;

  // ---- Working copies and run state, beyond the record above. Each block belongs to
  // ---- the folder named in its comment.

  // geometry: the lattice that the text records above spell out, as numbers; built by
  // BuildModelLattice, never changed once built, shared by the pictures' tables.
  std::shared_ptr<const ModelLattice> Lattice;

  // render: the dome's tables, rebuilt when the lattice they came from changes; shared
  // by copies of the record.
  std::shared_ptr<DomeTables> RenderTables;

  // output: the scene file being written; the files said not written since the Draw
  // command, so that the redraws of the same drawing do not say it again (full paths,
  // or the folder and prefix of a frame sequence).
  SceneInProgress Scene;
  std::set<std::string> FailuresTold;
  // The user's own folder for the files, ending with "/", when the program's folder cannot
  // be written (an installed program); empty while AppDir takes them.
  std::string UserFilesDir;
  bool UserFilesReady = false;  // the user's folder holds the viewer page and its script
  bool UserScriptFailed = false;  // the viewer script could not be copied there
  std::shared_ptr<GifAssembly> Gif;  // the frames kept for the animated GIF, and its assembly

  // app: the requests; the drawing request, read from the window as each run starts and
  // kept by the menu rules while it runs, so that a tint or a file chosen meanwhile counts.
  RequestQueue Requests;
  DrawingRequest Drawing;
};

// Step k (1..7) selected?
inline bool StepSelected(const DomeState& st, int k) { return st.StepOn(k) == 1; }

// The folder every file of a drawing goes to: the program's folder when it can be written,
// else the user's own.
inline const std::string& OutputDir(const DomeState& st) { return st.UserFilesDir.empty() ? st.AppDir : st.UserFilesDir; }

// The polyhedron tables were built for the N now in FacesPerVertex. A change of N that
// arrives while a run lets events run leaves them for the old one: that picture is out of
// date, and nothing more of it is drawn or written under the new N's name.
inline bool PolyhedronFitsN(const DomeState& st) {
  const int n = st.FacesPerVertex;
  return n >= 3 && n <= 5 && st.PolyVertexCount == 12 / (6 - n);
}

// Tables are built, but for another N than the one now chosen.
inline bool PolyhedronOfAnotherN(const DomeState& st) { return st.PolyVertexCount != 0 && !PolyhedronFitsN(st); }
