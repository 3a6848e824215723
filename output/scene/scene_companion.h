// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The companion script of a scene file: "Dôme_5-3-1.g3d.js" beside "Dôme_5-3-1.g3d".
// A page opened from the disc may not read another file of the disc, but it may run a
// classic script of its folder; the companion hands the scene file's name and its whole
// text to the viewer through one call, OrbeloSceneFile(name, text). It holds only ASCII
// (every other letter as a \u escape), so the browser's guess of its character set
// does not matter, and one line of the script per line of the scene file.

#include <atomic>
#include <memory>
#include <string>

#include "core/dome_state.h"
#include "core/files.h"
#include "core/run_host.h"
#include "output/scene/serial_worker.h"

// "Dôme_5-3-1.g3d" gives "Dôme_5-3-1.g3d.js".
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
// Or, made as the scene text itself is made (Streamed): the pieces of the text are
// handed over as they are made, each ending with a whole line; each is made into script
// on one thread and written on another, into a file without a name (see Naming), which
// takes its temporary name once complete. Good() tells whether such a file could be had.
class SceneCompanionWriter {
 public:
  explicit SceneCompanionWriter(const DomeState& st);
  struct Streamed {};
  SceneCompanionWriter(const DomeState& st, Streamed);
  ~SceneCompanionWriter();
  SceneCompanionWriter(const SceneCompanionWriter&) = delete;
  SceneCompanionWriter& operator=(const SceneCompanionWriter&) = delete;

  bool Finish(DomeState& st, RunHost& host);

  // The next piece of the scene text (Streamed); it is held until made into script.
  void Add(std::shared_ptr<const std::string> piece);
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
  // The rooms of the scripts written, for the next ones.
  static std::shared_ptr<std::string> TakeScriptRoom();
  static void GiveScriptRoom(std::string& room) noexcept;
  std::atomic<bool> lost_{false};  // a piece could not be made into script
  SerialWorker escaper_;  // makes the streamed pieces into script
  SerialWorker worker_;   // writes the file; the last member: it ends first
};
