// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a drawing or a file writer below the commands asks of the program around it, in
// the words of a run, not of the window: let pending events run, learn that the program
// is ending, read the clock, show the caption and a message. The main window is one such
// host; nothing here names a control.

#include <functional>
#include <string>

#include "core/message.h"

class RunHost {
 public:
  virtual ~RunHost() = default;

  // The caption of the main window, and the window shown again at once.
  virtual void SetCaption(const std::string& text) = 0;
  virtual std::string Caption() const = 0;
  virtual void RefreshWindow() = 0;
  // Shown to the user at once, modal, one OK button.
  virtual void Tell(const Message& message) = 0;
  virtual void SetNormalPointer() = 0;

  virtual void LetEventsRun() = 0;  // handles the pending events and returns
  // True once the program is ending: a run stops at its next event point and writes no
  // further file.
  virtual bool Quitting() const = 0;
  // True once the run under way is to end at its next event point and write no further
  // file: the user stopped it, or the program is ending.
  virtual bool RunStopped() const { return Quitting(); }
  // Handles, among the pending events, only those that end the program or stop the run;
  // other input is dropped. For the waits where no other event may run, so that quitting
  // and stopping still get through.
  virtual void LetQuitThrough() = 0;

  // Clock: a monotonic count of seconds, for waits that must not care about midnight.
  // SleepSeconds handles no event.
  virtual double MonotonicSeconds() = 0;
  virtual void SleepSeconds(double seconds) = 0;
  // Runs task on the host's thread every `seconds` (the first time after `seconds`), from
  // the event loop, for as long as it answers true. For following work done on another
  // thread; nothing runs once the program is ending.
  virtual void RepeatWhile(double seconds, std::function<bool()> task) = 0;
};
