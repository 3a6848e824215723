// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "help/help_store.h"
#include "help_test_folder.h"
#include "support/fake_window.h"
#include "support/file_size_limit.h"

namespace {

// The fake window takes the document as plain text; the accents before each word check
// that the cut counts characters, not bytes.
const std::string kDocument =
    "Aide d'Orbelo, édition à part\n"
    "Principes de construction : les dômes géodésiques, réseau (a, b), T = a² + ab + b².\n"
    "Utilisation du logiciel : menus, étapes, barres de défilement ; voir la fiche A\u00A0propos.\n"
    "A propos du logiciel Orbelo : version 1.0, libre d'utilisation et de copie. Principes et Utilisation.\n";

// A section starts at its own word and stops just before the next section's word, so the line
// break at the end belongs to it.
const std::string kPrincipes =
    "Principes de construction : les dômes géodésiques, réseau (a, b), T = a² + ab + b².\n";
const std::string kUtilisation =
    "Utilisation du logiciel : menus, étapes, barres de défilement ; voir la fiche A\u00A0propos.\n";
// The last section has no following word and runs to the end of the document. It repeats
// "Principes" and "Utilisation", so a search that took the last occurrence would cut in the wrong
// place.
const std::string kAPropos =
    "A propos du logiciel Orbelo : version 1.0, libre d'utilisation et de copie. Principes et Utilisation.\n";

class HelpCommandsTest : public HelpTestFolder {
 protected:
  // The base set-up runs first, since AppDir is read from the record right after it.
  void SetUp() override {
    HelpTestFolder::SetUp();
    win.Folder = st.AppDir;
  }
  // The store as the build makes it: keyed for the names "Orbelo_bak.rtf" and "Orbelo.bin".
  void WriteStore(const std::string& document) {
    // 'O' + 'O' is also the sum for "Orbelo.bin" and "Orbelo.rtf", so converting the store under
    // those names gives the document back.
    Write("Orbelo.bin", ConvertHelpBytes(document, 'O' + 'O', st.Phi, st.PiValue));
  }
  FakeHelpWindow& help() { return win.HelpForm; }

  FakeWindow win;
};

// The three items run on one window, so each must replace the caption and text left by the one
// before.
TEST_F(HelpCommandsTest, EachSectionRunsFromItsWordToTheNext) {
  struct Case { const char* item; const char* caption; const std::string& text; };
  const Case cases[] = {{"mnuPrincipes", "Principes généraux", kPrincipes},
                        {"mnuUtilisation", "Utilisation du logiciel Orbelo.exe", kUtilisation},
                        {"mnuAPropos", "A propos du logiciel Orbelo.exe", kAPropos}};
  WriteStore(kDocument);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    RunHelpCommand(st, win, c.item);
    EXPECT_EQ(help().Caption, c.caption);
    EXPECT_EQ(help().Content, c.text);
    EXPECT_TRUE(help().Message.empty());
    EXPECT_TRUE(help().CaretAtStart);
    EXPECT_TRUE(help().Shown);
    EXPECT_TRUE(help().Normal);
    EXPECT_TRUE(help().TextVisible);
    EXPECT_FALSE(help().PictureVisible);
    // The decoded document passes through this file on its way to the window and must be gone
    // after each command.
    EXPECT_FALSE(Exists("Orbelo.rtf"));
    EXPECT_FALSE(help().LoadedFromMemory);
  }
  EXPECT_TRUE(win.Messages.empty());
}

TEST_F(HelpCommandsTest, TheSameCommandTwiceShowsTheSameText) {
  WriteStore(kDocument);
  RunHelpCommand(st, win, "mnuPrincipes");
  const std::string first = help().Content;
  RunHelpCommand(st, win, "mnuPrincipes");
  EXPECT_EQ(help().LoadCount, 2);  // each command starts again from the whole document
  EXPECT_EQ(help().Content, first);
  EXPECT_EQ(first, kPrincipes);
}

// Text and picture share one window and exactly one of them is visible. The last command checks
// the way back from the sheet to the text.
TEST_F(HelpCommandsTest, FormulaSheetAndTextTakeTurns) {
  WriteStore(kDocument);
  Write("Orbelo_formulaire.bmp", "BM");
  RunHelpCommand(st, win, "mnuUtilisation");
  RunHelpCommand(st, win, "mnuFormu");
  EXPECT_EQ(help().Caption, "Formulaire");
  // The fake window keeps the picture as a path, so two bytes are enough for the file.
  EXPECT_EQ(help().Picture, PathOf("Orbelo_formulaire.bmp"));
  EXPECT_FALSE(help().TextVisible);
  EXPECT_TRUE(help().PictureVisible);
  EXPECT_TRUE(help().Shown);

  RunHelpCommand(st, win, "mnuAPropos");
  EXPECT_TRUE(help().TextVisible);
  EXPECT_FALSE(help().PictureVisible);
  EXPECT_EQ(help().Content, kAPropos);
}

// The text commands and the formula sheet are both tried, because each has to bring the hidden
// window back.
TEST_F(HelpCommandsTest, AHiddenWindowComesBackInItsNormalState) {
  WriteStore(kDocument);
  Write("Orbelo_formulaire.bmp", "BM");
  for (const char* item : {"mnuPrincipes", "mnuFormu"}) {
    SCOPED_TRACE(item);
    RunHelpCommand(st, win, "mnuAPropos");
    help().Hide();  // "Fermer"
    ASSERT_FALSE(help().Shown);
    RunHelpCommand(st, win, item);
    EXPECT_TRUE(help().Shown);
    EXPECT_TRUE(help().Normal);
  }
}

// Nothing is written to the folder here. The caption is still that of the chosen item, and the
// message takes the place of the text, even for the sheet, whose picture stays hidden.
TEST_F(HelpCommandsTest, MissingFilesShowAMessageInTheWindow) {
  RunHelpCommand(st, win, "mnuPrincipes");
  EXPECT_EQ(help().Caption, "Principes généraux");
  EXPECT_NE(help().Content.find("« Orbelo.bin » est absent"), std::string::npos);
  EXPECT_TRUE(help().Shown);
  EXPECT_TRUE(help().TextVisible);

  RunHelpCommand(st, win, "mnuFormu");
  EXPECT_EQ(help().Caption, "Formulaire");
  EXPECT_NE(help().Content.find("« Orbelo_formulaire.bmp »"), std::string::npos);
  EXPECT_TRUE(help().TextVisible);
  EXPECT_FALSE(help().PictureVisible);
  EXPECT_TRUE(win.Messages.empty());  // told in the window, not in a box
  EXPECT_FALSE(Exists("Orbelo.rtf"));
}

// A test for mere existence would accept the folder and then try to read it. The command must
// report it like a missing file, throw nothing and leave the folder in place.
TEST_F(HelpCommandsTest, AFolderNamedLikeTheStoreIsAMissingStore) {
  std::filesystem::create_directory(PathOf("Orbelo.bin"));
  for (const char* item : {"mnuPrincipes", "mnuUtilisation", "mnuAPropos"}) {
    SCOPED_TRACE(item);
    ASSERT_NO_THROW(RunHelpCommand(st, win, item));
    EXPECT_NE(help().Content.find("« Orbelo.bin » est absent"), std::string::npos);
    EXPECT_TRUE(help().Shown);
  }
  EXPECT_TRUE(std::filesystem::is_directory(PathOf("Orbelo.bin")));
  EXPECT_FALSE(Exists("Orbelo.rtf"));
}

TEST_F(HelpCommandsTest, MissingWords) {
  // No start word: a message in its place. No end word: the section runs to the end.
  WriteStore("Principes seuls, sans la suite.");
  // The document holds "Principes" but not "Utilisation": the first command finds no start and
  // names the section in its message, the second finds no end and shows everything.
  RunHelpCommand(st, win, "mnuUtilisation");
  EXPECT_NE(help().Content.find("ne contient pas la section « Utilisation »"), std::string::npos);
  RunHelpCommand(st, win, "mnuPrincipes");
  EXPECT_EQ(help().Content, "Principes seuls, sans la suite.");
  // Letter case counts.
  WriteStore("principes et utilisation");
  RunHelpCommand(st, win, "mnuPrincipes");
  EXPECT_NE(help().Content.find("« Principes »"), std::string::npos);
}

// The store is written before the limit applies, or it would fail as well. The limit ends with its
// block, and the section must still be cut as usual from the text held in memory.
TEST_F(HelpCommandsTest, AFolderThatCannotBeWrittenIsReadInMemory) {
  WriteStore(kDocument);
  // A disc that takes no more bytes: the passing file cannot be written.
  {
    FileSizeLimit full(0);
    RunHelpCommand(st, win, "mnuUtilisation");
  }
  EXPECT_TRUE(help().LoadedFromMemory);
  EXPECT_EQ(help().Content, kUtilisation);
  EXPECT_FALSE(Exists("Orbelo.rtf"));
}

// An old passing file must neither be shown in place of the store's text nor survive the command.
TEST_F(HelpCommandsTest, AStaleOldPassingFileIsGoneToo) {
  WriteStore(kDocument);
  Write("Orbelo.rtf", "reste d'une session interrompue");
  RunHelpCommand(st, win, "mnuPrincipes");
  EXPECT_EQ(help().Content, kPrincipes);
  EXPECT_FALSE(Exists("Orbelo.rtf"));
}

// The store is present, so a load count of 0 shows that the item is turned away before the
// document is read.
TEST_F(HelpCommandsTest, UnknownItemDoesNothing) {
  WriteStore(kDocument);
  RunHelpCommand(st, win, "mnuTables");
  EXPECT_FALSE(help().Shown);
  EXPECT_EQ(help().LoadCount, 0);
}

}  // namespace
