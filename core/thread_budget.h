// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the threads of an animation share the machine's cores, so that together they are
// no more than the cores: the drawing, the frame files' writer, a picture's helper (asleep
// while the frames are drawn), the GIF's encoder and the thread that finishes it, the
// frames' helpers and the GIF's quantisers (as many as are left, from one to eight, with
// one core to spare: measured, the GIF of a dome of N = 4, which runs back through its
// frames, has one thread more at times).

#include <algorithm>
#include <thread>

inline int MachineCores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

// The helpers that work out the frames ahead of the drawing.
inline int FrameHelperThreads(int cores) { return cores >= 8 ? 2 : 0; }

// The GIF's quantisers, beside the five threads named above and the frames' helpers.
inline int GifQuantiserThreads(int cores) { return std::clamp(cores - 6 - FrameHelperThreads(cores), 1, 8); }
