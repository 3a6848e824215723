// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A message as data: what the floors below the commands return for the program to show.

#include <string>

// What a message is about: a hint, an entry refused, or a file or a step that failed.
enum class MessageKind { Notice, Refusal, Failure };

// Its text (lines broken by '\r'), its title and its kind.
struct Message {
  std::string Text;
  std::string Title = "Orbelo";
  MessageKind Kind = MessageKind::Notice;
};
