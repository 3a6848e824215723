// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frames of an animation worked out ahead on a few threads of their own while the
// caller paints the frames, one after another, in order. A frame's work reads only what
// the caller put in its slot when it offered the frame and writes only that slot, so the
// record and the canvas stay the caller's alone. A frame no helper has taken when the
// caller comes to it is worked out by the caller itself. Idle helpers sleep.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class FrameCrew {
 public:
  // How many threads the frames of an animation work on beside the caller, with or
  // without the GIF: where the machine has room for them beside the rest of the program
  // (the frame files, the GIF's quantisers and encoder), none where it has not.
  static int Helpers(bool gif);
  // For measuring: the frames take this many helpers when set (≥ 0), 0 drawing them the
  // plain way, one after another; −1 goes back to Helpers.
  static void ChooseHelpers(int helpers);

  // Frames 0 .. count − 1; work(i) works out frame i, on a helper or on the caller.
  FrameCrew(int helpers, int count, std::function<void(int)> work);
  // The helpers finish the frame they are at and end.
  ~FrameCrew();
  FrameCrew(const FrameCrew&) = delete;
  FrameCrew& operator=(const FrameCrew&) = delete;

  // Frame i's slot holds its input: a helper may take it. Frames are offered in order.
  void Offer(int i);
  int Offered() const { return offered_; }  // the caller's alone
  // The caller will work out frame i itself if no helper has taken it yet (the helpers
  // go on with the frames after it).
  void Claim(int i);
  // Frame i worked out and its slot the caller's again, the frames before it having been
  // awaited: done here if no helper has taken it, else slept for. False when the work
  // failed on a helper (out of memory): the caller works the frame out its own way.
  bool Await(int i);

 private:
  void HelperLoop();

  std::function<void(int)> work_;
  std::mutex mutex_;
  std::condition_variable wake_;      // helpers: a frame is offered, or the crew ends
  std::condition_variable finished_;  // the caller: a frame is done
  int offered_ = 0;                   // under mutex_ for the helpers
  int next_ = 0;                      // the next frame to take, under mutex_
  std::vector<char> state_;           // 0 to do, 1 done, 2 failed, 3 claimed; under mutex_
  bool stopping_ = false;
  std::vector<std::thread> helpers_;
};
