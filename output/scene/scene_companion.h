// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The companion script of a scene file: "Dôme_5-3-1.g3d.js" beside "Dôme_5-3-1.g3d".
// A page opened from the disc may not read another file of the disc, but it may run a
// classic script of its folder; the companion hands the scene file's name and its whole
// text to the viewer through one call, OrbeloSceneFile(name, text). It holds only ASCII
// (every other letter as a \u escape), so the browser's guess of its character set
// does not matter, and one line of the script per line of the scene file.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/dome_state.h"
#include "core/files.h"
#include "core/run_host.h"
#include "output/scene/serial_worker.h"

// "Dôme_5-3-1.g3d" gives "Dôme_5-3-1.g3d.js".

// Appends to out the scene text as it stands inside the script's string literal, in the
// same bytes whether the text comes whole or in pieces cut after a line feed.
void AppendSceneLiteral(std::string& out, std::string_view sceneText);
std::string SceneCompanionName(const std::string& sceneName);

// The script for the scene file sceneName whose bytes (UTF-8) are sceneText.
std::string SceneCompanionText(const std::string& sceneName, const std::string& sceneText);

// After the complete scene file of this run has been put in place: its companion, under
// a temporary name first and then renamed. When it cannot be written, no companion of an
// earlier scene stays beside the new file, the French message says so and the drawing
// goes on. Returns whether the companion is in place.
bool WriteSceneCompanion(DomeState& st, RunHost& host);

// The same companion, made while the scene file itself goes to the disc: the writer starts
// on a helper thread (here and now when none can be had) from the scene text of st, which
// stays as it is until Finish or the writer's end; Finish, once the scene file is in
// place, puts the companion beside it, as WriteSceneCompanion does. A writer that ends
// without Finish (the scene file could not be written) leaves no companion and an older
// one as it was.
//
// Or, made as the scene text itself is made (Streamed): the pieces of the script (the
// scene text made into the literal's inside by AppendSceneLiteral, a whole number of its
// lines each) are handed over as they are made, and written on a thread of their own into
// a file without a name (see Naming), which takes its temporary name once complete.
// Good() tells whether such a file could be had.
class SceneCompanionWriter {
 public:
  explicit SceneCompanionWriter(const DomeState& st);
  struct Streamed {};
  SceneCompanionWriter(const DomeState& st, Streamed);
  ~SceneCompanionWriter();
  SceneCompanionWriter(const SceneCompanionWriter&) = delete;
  SceneCompanionWriter& operator=(const SceneCompanionWriter&) = delete;

  bool Finish(DomeState& st, RunHost& host);

  // The next piece of the script (Streamed), as `script` makes it on the writer's thread
  // (none: it could not be, and the companion fails).
  void AddScript(std::function<std::shared_ptr<const std::string>()> script);
  // No more pieces: the end of the script, then the file flushed, on the writer's thread.
  void End();
  // Whether the streamed file could be had (asked before the first piece).
  bool Good() const { return file_ && file_->Good(); }

  // The same in two steps, for the scene file's own order of moves: the companion made
  // and flushed, then put in place by the mover (see PlaceSceneFile).
  bool Complete();
  bool Place(FileMover& mover);
  // The companion's path and name in the output folder.
  const std::string& Path() const { return path_; }
  const std::string& Name() const { return name_; }

 private:
  void Make();

  std::string sceneName_, name_, path_;
  const std::string& text_;
  std::unique_ptr<ReplacingFile> file_;
  bool streamed_ = false, ended_ = false;
  bool complete_ = false;  // set by the writer's thread; read once it has drained
  bool lost_ = false;      // a piece of the script could not be made (the writer's own)
  SerialWorker worker_;    // writes the file; the last member: it ends first
};
