// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the threads of an animation share the machine's cores, so that together they are
// no more than the cores: the drawing, the frame files' writer and the thread that lets go
// of the files they replace (mostly waiting for the disc), a picture's helper (asleep while
// the frames are drawn), the frames' helpers, and with the GIF its encoder, the thread that
// finishes it and its quantisers (as many as are left, from one to eight).

#include <algorithm>
#include <thread>

inline int MachineCores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

// The helpers that work out and draw the frames ahead of the drawing: as many as the cores
// leave beside the drawing, the frame files' two threads and a picture's helper, up to six; one
// while the GIF's quantisers take the frames as they come (they, not the drawing, are then
// the slower).
inline int FrameHelperThreads(int cores, bool gif) {
  if (cores < 8) return 0;
  return gif ? 1 : std::min(cores - 4, 6);
}

// The GIF's quantisers, beside the other threads named above.
inline int GifQuantiserThreads(int cores) { return std::clamp(cores - 6 - FrameHelperThreads(cores, true), 1, 8); }
