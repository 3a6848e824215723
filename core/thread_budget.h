// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the threads of an animation share the machine's cores, so that together they are
// no more than the cores: the drawing, the frame files' writer, a picture's helper (asleep
// while the frames are drawn), the frames' helpers, and with the GIF its encoder, the
// thread that finishes it and its quantisers (as many as are left, from one to eight).

#include <algorithm>
#include <thread>

inline int MachineCores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

// The helpers that work out the frames ahead of the drawing: two, or one while the GIF's
// quantisers take the frames as they come (they, not the drawing, are then the slower).
inline int FrameHelperThreads(int cores, bool gif) { return cores >= 8 ? (gif ? 1 : 2) : 0; }

// The GIF's quantisers, beside the other threads named above.
inline int GifQuantiserThreads(int cores) { return std::clamp(cores - 5 - FrameHelperThreads(cores, true), 1, 8); }
