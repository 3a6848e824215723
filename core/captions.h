// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two captions of the main window: its own, and the one of the animation-frame mode.
// Step captions of a run start with the first one.

inline constexpr const char* kMainCaption = "Etude et visualisation des dômes géodésiques";
inline constexpr const char* kGifCaption =
    "Etude des dômes géodésiques et préparation d'images *.gif animées";
