// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a dome picture sends what it leaves behind: the lines of the scene file, the
// finished picture and the animation frames. The drawing knows nothing of files; the
// program hands it the files of the output folder.

#include <string>

#include "core/canvas.h"
#include "core/dome_names.h"

// A corner of a scene polygon in world coordinates.
struct ScenePoint {
  double X = 0, Y = 0, Z = 0;
};

class DomeOutput {
 public:
  virtual ~DomeOutput() = default;

  // The picture writes its faces to the scene file (asked once, as it begins).
  virtual bool SceneWanted() const = 0;
  // One face; the last line of the scene ends the face list.
  virtual void AddScenePolygon(const ScenePoint* corners, int count, bool lastLine) = 0;
  // The picture has written all its faces.
  virtual void CloseScene() = 0;
  // The finished picture on the canvas.
  virtual void SavePicture(Canvas& canvas) = 0;
  // Animation frame at degrees 1, 3, ..., 71 of the sequence of the normal dome or of
  // its dual.
  virtual void SaveFrame(Canvas& canvas, DomeShape shape, int degrees) = 0;
  // The sequence has ended (after its last frame, or cut short): what its frames left
  // to do is done before the drawing returns.
  virtual void EndFrames() {}
};
