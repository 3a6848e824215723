// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_commands.h"

#include "help/help_key_stream.h"
#include "help/help_store.h"
#include "core/files.h"
#include "core/help_window.h"

namespace {

// Serves the help menu: a command picks a section of the help document or the formula sheet, and
// both are shown in the one help window. For a section, the store is decoded and loaded whole,
// then the text outside the section is deleted from the loaded copy, so each command starts again
// from the full document. Failures end as a plain message in the same text box.
const char* const kStoreName = "Orbelo.bin";
const char* const kPassingName = "Orbelo.rtf";
const char* const kFormulaSheetName = "Orbelo_formulaire.bmp";

const char* const kStoreMissingText =
    "Le fichier d'aide « Orbelo.bin » est absent du dossier du programme ou ne peut pas être lu : "
    "cette aide ne peut pas être affichée. Désolé !";
const char* const kStoreDamagedText =
    "Le fichier d'aide « Orbelo.bin » est endommagé : cette aide ne peut pas être affichée. Désolé !";
const char* const kSectionMissingText =
    "Le fichier d'aide « Orbelo.bin » ne contient pas la section « %s » : "
    "cette aide ne peut pas être affichée. Désolé !";
const char* const kSheetMissingText =
    "L'image du formulaire « Orbelo_formulaire.bmp » est absente du dossier du programme ou ne peut "
    "pas être lue : le formulaire ne peut pas être affiché. Désolé !";

std::string WithWord(const char* pattern, const std::string& word) {
  // The pattern must contain %s: without it, find gives npos and replace throws std::out_of_range.
  std::string text = pattern;
  text.replace(text.find("%s"), 2, word);
  return text;
}

// Brings the text box forward, in front of the picture, with the window in its normal state.
void ShowTextBox(HelpWindow& help) {
  help.ShowModeless();
  help.SetNormalState();
  help.ShowPicture(false);
  help.ShowRichText(true);
}

enum class HelpDocument { Loaded, Unreadable, Damaged };

// Steps 1 to 4: the store is decoded into the passing file "Orbelo.rtf", loaded and the
// passing file deleted. In a folder that cannot be written the store is decoded in memory.
// A store that was read but does not decode into a document is damaged.
HelpDocument LoadHelpDocument(DomeState& st, Window& win, HelpWindow& help) {
  HelpDocument result = HelpDocument::Unreadable;
  if (TryConvertHelpFile(st, win, kStoreName, kPassingName)) {
    result = help.LoadRichText(JoinPath(st.AppDir, kPassingName)) ? HelpDocument::Loaded : HelpDocument::Damaged;
  } else {
    // The key depends on the first characters of both names, so the same pair is passed here
    // although no passing file is written. Both names start with O, code 79, which gives the sum
    // 158; a store built from «Orbelo_bak.rtf» has the same sum, and XOR with the same key stream
    // restores its text.
    std::string bytes;
    if (ReadWholeFile(JoinPath(st.AppDir, kStoreName), bytes)) {
      const auto sum = FirstCharacterSum(kStoreName, kPassingName);
      result = help.LoadRichTextData(ConvertHelpBytes(std::move(bytes), sum, st.Phi, st.PiValue))
                   ? HelpDocument::Loaded
                   : HelpDocument::Damaged;
    }
  }
  // Runs on every path, so the decoded text does not stay on disk after a failed load either.
  RemoveQuietly(JoinPath(st.AppDir, kPassingName));
  return result;
}

}  // namespace

int CharacterCount(const std::string& utf8, std::size_t bytes) {
  int count = 0;
  // Bytes of the form 10xxxxxx continue a character and are skipped: «é» is two bytes but counts
  // once.
  for (std::size_t i = 0; i < bytes && i < utf8.size(); ++i)
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ++count;
  return count;
}

void ShowHelpSection(DomeState& st, Window& win, const std::string& caption, const std::string& startWord,
                     const std::optional<std::string>& endWord) {
  HelpWindow& help = win.Help();
  const HelpDocument document = LoadHelpDocument(st, win, help);
  // Set before the result is tested, so an error message also appears under the caption of the
  // requested help.
  help.SetCaption(caption);
  if (document != HelpDocument::Loaded) {
    help.SetPlainMessage(document == HelpDocument::Damaged ? kStoreDamagedText : kStoreMissingText);
    ShowTextBox(help);
    return;
  }

  std::string text = help.PlainText();
  const std::size_t start = text.find(startWord);
  if (start == std::string::npos) {
    help.SetPlainMessage(WithWord(kSectionMissingText, startWord));
    ShowTextBox(help);
    return;
  }
  // find gives a byte offset while the window deletes by characters. With «é A», the A is at byte
  // 3 but at character 2.
  help.DeleteRange(0, CharacterCount(text, start));

  // Without its end word the section simply runs to the end of the document.
  if (endWord) {
    // The text is read again because the deletion has shifted every position; the search then also
    // cannot hit an end word that stood before the section.
    text = help.PlainText();
    const std::size_t end = text.find(*endWord);
    if (end != std::string::npos) {
      const int from = CharacterCount(text, end);
      // The second argument is a length, not an end position: all characters from the end word
      // onward.
      help.DeleteRange(from, CharacterCount(text, text.size()) - from);
    }
  }
  help.SetCaretToStart();
  ShowTextBox(help);
}

void ShowFormulaSheet(DomeState& st, Window& win) {
  HelpWindow& help = win.Help();
  help.SetCaption("Formulaire");
  const bool loaded = help.LoadPicture(JoinPath(st.AppDir, kFormulaSheetName));
  help.ShowModeless();
  help.SetNormalState();
  if (loaded) {
    help.ShowRichText(false);
    help.ShowPicture(true);
  } else {
    help.SetPlainMessage(kSheetMissingText);
    help.ShowPicture(false);
    help.ShowRichText(true);
  }
}

void RunHelpCommand(DomeState& st, Window& win, const std::string& item) {
  // Each end word is the start word of the next section, so renaming a heading in the document
  // affects two commands. An unknown item does nothing.
  if (item == "mnuPrincipes") {
    ShowHelpSection(st, win, "Principes généraux", "Principes", "Utilisation");
  } else if (item == "mnuUtilisation") {
    ShowHelpSection(st, win, "Utilisation du logiciel Orbelo.exe", "Utilisation", "A propos");
  } else if (item == "mnuAPropos") {
    ShowHelpSection(st, win, "A propos du logiciel Orbelo.exe", "A propos", std::nullopt);
  } else if (item == "mnuFormu") {
    ShowFormulaSheet(st, win);
  }
}
