// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>
#include <string>
#include <vector>

#include "output/scene/scene_file.h"
#include "output/scene/viewer_page.h"
#include "output_folder.h"
#include "support/file_size_limit.h"

namespace {
// The text stops just after the quote that opens the folder's name, so a test appends the folder
// and the closing "\" !" to get the whole message.
const std::string kHint =
    "Pour pouvoir \"manipuler\" la géode que vous venez de dessiner, c'est-à-dire en changer l'\"attitude\", "
    "la mettre en rotation, l'agrandir, la rendre transparente ou la voir en relief, il vous suffit de "
    "double-cliquer sur le fichier nommé \"Orbelo.htm\" situé dans votre répertoire \"";

// Its lines end in a bare line feed and its two parameters hold old values, so one rewrite shows
// both the new parameters and the change to CR LF.
const std::string kPage =
    "<html>\n"
    "<body>\n"
    "<APPLET ARCHIVE=\"viewer.jar\" CODE=\"Live.class\" WIDTH=500 HEIGHT=500>\n"
    "      <PARAM NAME=\"codeBase\" VALUE=\"C:\\old\\\">\n"
    "      <PARAM NAME=\"INPUT_FILE\" VALUE=\"old.g3d\">\n"
    "</APPLET>\n"
    "</body>\n"
    "</html>\n";

class ViewerPage : public OutputFolder {
 protected:
  // Hides the base Select to set Scene.FileBase as well: these tests call RewriteViewerPage
  // without opening a scene file first, and the INPUT_FILE value they expect is this base name
  // followed by ".g3d".
  void Select(int step, int n, int a, int b) {
    OutputFolder::Select(step, n, a, b);
    st.Scene.FileBase = DomeFileBase(st);
  }
  // The folder goes in as it is, so the line matches only while dir holds none of the characters
  // that are escaped in an attribute (&, <, > and the double quote).
  std::string CodeBaseLine() const {
    return "               <PARAM NAME=\"codeBase\" VALUE=\"" + dir + "\">";
  }
};
}  // namespace

TEST_F(ViewerPage, ParameterLinesNameTheFolderAndTheSceneFile) {
  struct Case {
    int step;
    const char* inputLine;
  } cases[] = {
      {6, "               <PARAM NAME=\"INPUT_FILE\" VALUE=\"Dôme_5-3-1.g3d\">"},
      {7, "               <PARAM NAME=\"INPUT_FILE\" VALUE=\"Dôme_5-3-1_Dual.g3d\">"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // The page is written afresh for each case, so the second does not start from the first one's
    // result.
    Write("Orbelo.htm", kPage);
    Select(c.step, 5, 3, 1);
    RewriteViewerPage(st, win);
    // Eight lines come in and eight go out: the two old parameter lines are replaced where they
    // stand, with their indent changed from 6 spaces to 15.
    const std::string expected = "<html>\r\n<body>\r\n"
                                 "<APPLET ARCHIVE=\"viewer.jar\" CODE=\"Live.class\" WIDTH=500 HEIGHT=500>\r\n" +
                                 CodeBaseLine() + "\r\n" + c.inputLine + "\r\n</APPLET>\r\n</body>\r\n</html>\r\n";
    EXPECT_EQ(Read("Orbelo.htm"), expected);
  }
}

// A line counts when, after leading spaces, it begins with "<APPLET ARCHIVE=" in upper or lower
// case. A tab is not skipped, and what follows the equals sign does not matter.
TEST_F(ViewerPage, WhichLinesAreAppletLines) {
  struct Case {
    const char* name;
    std::string line;
    bool applet;
  } cases[] = {
      {"lower case indented with spaces", "   <applet archive=\"v.jar\">  ", true},
      {"mixed case", "<Applet Archive=v.jar>", true},
      {"indented with a tab", "\t<APPLET ARCHIVE=\"v.jar\">", false},
      {"no space before ARCHIVE", "<APPLETARCHIVE=\"v.jar\">", false},
      {"the bare beginning", "<APPLET ARCHIVE=", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The two lines after the applet line are plain text on purpose: when two or more lines
    // follow, the first two are replaced by their position, whatever they hold.
    Write("Orbelo.htm", "<p>\n" + c.line + "\nparam one\nparam two\n</p>\n");
    Select(6, 5, 3, 1);
    RewriteViewerPage(st, win);
    const std::string rewritten = "<p>\r\n" + c.line + "\r\n" + CodeBaseLine() +
                                  "\r\n               <PARAM NAME=\"INPUT_FILE\" VALUE=\"Dôme_5-3-1.g3d\">\r\n</p>\r\n";
    const std::string copied = "<p>\r\n" + c.line + "\r\nparam one\r\nparam two\r\n</p>\r\n";
    EXPECT_EQ(Read("Orbelo.htm"), c.applet ? rewritten : copied);
  }
}

TEST_F(ViewerPage, EveryAppletOfThePageIsRewritten) {
  // This page already ends its lines in CR LF, so the result also shows that no carriage return is
  // doubled. After each applet line x and y are replaced, and the search goes on from the line
  // after them, here <hr>.
  Write("Orbelo.htm", "<APPLET ARCHIVE=a>\r\nx\r\ny\r\n<hr>\r\n<APPLET ARCHIVE=b>\r\nx\r\ny\r\n");
  Select(6, 4, 2, 0);
  RewriteViewerPage(st, win);
  const std::string params =
      CodeBaseLine() + "\r\n               <PARAM NAME=\"INPUT_FILE\" VALUE=\"Dôme_4-2-0.g3d\">\r\n";
  EXPECT_EQ(Read("Orbelo.htm"), "<APPLET ARCHIVE=a>\r\n" + params + "<hr>\r\n<APPLET ARCHIVE=b>\r\n" + params);
}

TEST_F(ViewerPage, APageWithoutAppletIsCopied) {
  // The last line has no line end, yet it gets one in the result.
  Write("Orbelo.htm", "<html>\n<p>Orbelo</p>\n</html>");
  Select(6, 5, 3, 1);
  RewriteViewerPage(st, win);
  EXPECT_EQ(Read("Orbelo.htm"), "<html>\r\n<p>Orbelo</p>\r\n</html>\r\n");
}

// With fewer than two lines after the applet line, position alone no longer decides: a following
// line is dropped only if it is itself a parameter. Both new parameter lines are written in each
// of the three cases.
TEST_F(ViewerPage, AnAppletLineNearTheEndKeepsTheRestOfThePage) {
  const std::string input = "               <PARAM NAME=\"INPUT_FILE\" VALUE=\"Dôme_5-3-1.g3d\">";
  Select(6, 5, 3, 1);
  Write("Orbelo.htm", "<p>\n<APPLET ARCHIVE=a>");  // the last line
  RewriteViewerPage(st, win);
  EXPECT_EQ(Read("Orbelo.htm"), "<p>\r\n<APPLET ARCHIVE=a>\r\n" + CodeBaseLine() + "\r\n" + input + "\r\n");

  Write("Orbelo.htm", "<APPLET ARCHIVE=a>\n</APPLET>\n");  // one line follows, not a parameter
  RewriteViewerPage(st, win);
  EXPECT_EQ(Read("Orbelo.htm"), "<APPLET ARCHIVE=a>\r\n" + CodeBaseLine() + "\r\n" + input + "\r\n</APPLET>\r\n");

  Write("Orbelo.htm", "<APPLET ARCHIVE=a>\n<param name=x>\n");  // one parameter line follows
  RewriteViewerPage(st, win);
  EXPECT_EQ(Read("Orbelo.htm"), "<APPLET ARCHIVE=a>\r\n" + CodeBaseLine() + "\r\n" + input + "\r\n");
}

TEST_F(ViewerPage, BackupIsTheSamePageReadOnlyAndNoWorkingFileRemains) {
  Write("Orbelo.htm", kPage);
  // Both working names are already taken, as after a rewrite that was cut short. The new rewrite
  // must succeed all the same and clear them away.
  Write("Orbelo_new.htm", "left over by an interrupted rewrite");
  Write("Orbelo_vioc.htm", "left over too");
  Write("Orbelo_bak.htm", "an old backup");
  // The old backup is made read-only, as a rewrite leaves it, so replacing it cannot rely on
  // opening it for writing.
  std::filesystem::permissions(U8(dir + "Orbelo_bak.htm"), std::filesystem::perms::owner_read);
  Select(6, 5, 3, 1);
  RewriteViewerPage(st, win);

  EXPECT_EQ(Names(), (std::vector<std::string>{"Orbelo.htm", "Orbelo_bak.htm"}));
  // The backup is a copy of the new page, not of the one that was replaced.
  EXPECT_EQ(Read("Orbelo_bak.htm"), Read("Orbelo.htm"));
  EXPECT_NE(Read("Orbelo.htm").find("Dôme_5-3-1.g3d"), std::string::npos);
  auto perms = std::filesystem::status(U8(dir + "Orbelo_bak.htm")).permissions();
  // The mask keeps the three write bits, so the check fails if even one of owner, group or others
  // may write.
  EXPECT_EQ(perms & (std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                     std::filesystem::perms::others_write),
            std::filesystem::perms::none);
  EXPECT_NE(perms & std::filesystem::perms::owner_read, std::filesystem::perms::none);

  // The next rewrite replaces the read-only backup.
  Select(7, 5, 3, 1);
  RewriteViewerPage(st, win);
  EXPECT_EQ(Read("Orbelo_bak.htm"), Read("Orbelo.htm"));
  EXPECT_NE(Read("Orbelo_bak.htm").find("Dôme_5-3-1_Dual.g3d"), std::string::npos);
}

TEST_F(ViewerPage, TheHintIsShownOnceWithTheFolder) {
  Write("Orbelo.htm", kPage);
  Select(6, 5, 3, 1);
  RewriteViewerPage(st, win);
  ASSERT_EQ(win.Messages.size(), 1u);
  EXPECT_EQ(win.Messages[0], kHint + dir + "\" !");
  // This field remembers across rewrites that the hint was given; the second call finds it at 1
  // and adds no message.
  EXPECT_EQ(st.ViewerHintShown, 1);
  RewriteViewerPage(st, win);
  EXPECT_EQ(win.Messages.size(), 1u);
}

TEST_F(ViewerPage, AMissingPageIsPutBackFromTheShippedOne) {
  Select(6, 5, 3, 1);
  // Nothing was written to the folder beforehand, so the rewrite has to supply the page itself
  // before it sets the parameters.
  RewriteViewerPage(st, win);
  ASSERT_TRUE(Exists("Orbelo.htm"));
  std::vector<std::string> lines = CrLfLines(Read("Orbelo.htm"));
  std::vector<std::string> shipped = SplitLines(ShippedViewerPage());
  // The counts agree only if the shipped page has two lines to give up after its applet line;
  // otherwise the parameters would be added and the page would grow.
  ASSERT_EQ(lines.size(), shipped.size());
  auto applet = std::find_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.rfind("<APPLET ARCHIVE=", 0) == 0; });
  // This must stop the test when no applet line is found, because applet[1] and applet[2] below
  // would then read past the end.
  ASSERT_NE(applet, lines.end());
  EXPECT_EQ(applet[1], CodeBaseLine());
  EXPECT_EQ(applet[2], "               <PARAM NAME=\"INPUT_FILE\" VALUE=\"Dôme_5-3-1.g3d\">");
  EXPECT_NE(Read("Orbelo.htm").find("orbelo_viewer.js"), std::string::npos);
  EXPECT_EQ(Read("Orbelo_bak.htm"), Read("Orbelo.htm"));
}

TEST_F(ViewerPage, TheShippedPageIsTheOneInTheResources) {
  // Read in binary so that the line ends are compared too, byte for byte.
  std::ifstream in(std::string(ORBELO_SOURCE_DIR) + "/resources/viewer/Orbelo.htm", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  EXPECT_EQ(ShippedViewerPage(), s.str());
}

TEST_F(ViewerPage, APageThatCannotBeReplacedStaysAndIsReported) {
  Write("Orbelo.htm", kPage);
  // A folder in the way of the working name makes the new page impossible to write.
  std::filesystem::create_directory(U8(dir + "Orbelo_new.htm"));
  // The inner folder keeps the blocking one from being empty. A plain remove would clear an empty
  // folder just as it clears a left-over working file, and the write would then succeed.
  std::filesystem::create_directory(U8(dir + "Orbelo_new.htm/x"));
  Select(6, 5, 3, 1);
  RewriteViewerPage(st, win);
  ASSERT_EQ(win.Messages.size(), 1u);
  EXPECT_NE(win.Messages[0].find("\"Orbelo.htm\" n'a pas pu être écrit"), std::string::npos);
  // The page still has its bare line feeds and old values, so nothing was written over it before
  // the failure.
  EXPECT_EQ(Read("Orbelo.htm"), kPage);
  EXPECT_EQ(st.ViewerHintShown, 0);  // the hint waits for a page that is in place
}

TEST(ViewerPageLines, AFolderNameCannotBreakOutOfItsAttribute) {
  // The ampersand has to be escaped before the other characters, or the quote's own &quot; would
  // become &amp;quot;. Here "R&D" with its quotes gives &quot;R&amp;D&quot;.
  std::vector<std::string> lines =
      RewritePageLines({"<APPLET ARCHIVE=v>", "a", "b"}, "/home/Léa \"R&D\" <x>/", "Dôme_5-3-1.g3d");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "               <PARAM NAME=\"codeBase\" VALUE=\"/home/Léa &quot;R&amp;D&quot; &lt;x&gt;/\">");
  EXPECT_EQ(lines[2], "               <PARAM NAME=\"INPUT_FILE\" VALUE=\"Dôme_5-3-1.g3d\">");
}

TEST_F(ViewerPage, APageThatCannotBeReadIsReportedAndLeftAlone) {
  std::filesystem::create_directory(U8(dir + "Orbelo.htm"));  // not a file that can be read
  Select(6, 5, 3, 1);
  RewriteViewerPage(st, win);
  ASSERT_EQ(win.Messages.size(), 1u);
  EXPECT_EQ(win.Messages[0], "Le fichier \"Orbelo.htm\" du répertoire \"" + dir +
                                 "\" n'a pas pu être lu : la page de visualisation n'a pas été mise à jour.\rDésolé !");
  // A page that is there but unreadable is not treated as missing: the shipped page is not put in
  // its place, and neither a backup nor a working file appears.
  EXPECT_EQ(Names(), std::vector<std::string>{"Orbelo.htm"});
  EXPECT_TRUE(std::filesystem::is_directory(U8(dir + "Orbelo.htm")));
}

// A documents folder where the viewer script cannot be copied (a nearly full disc): one
// message says the page cannot work, and the user is not invited to open it.
TEST_F(ViewerPage, AScriptThatCannotBeCopiedIsToldAndThePageIsNotOffered) {
  Write("Orbelo.htm", kPage);
  const std::string script(20000, ' ');  // larger than the disc takes; the page is smaller
  // Written before the limit below takes effect, since its 20000 bytes are beyond the 4000 allowed
  // there.
  Write("orbelo_viewer.js", script);
  std::filesystem::create_directory(U8(dir + "Documents"));
  st.UserFilesDir = dir + "Documents/";
  Select(6, 5, 3, 1);
  {
    FileSizeLimit nearlyFull(4000);
    RewriteViewerPage(st, win);
    // The second rewrite fails in the same way but must not repeat the message.
    RewriteViewerPage(st, win);
  }
  // Not even the part of the script that fitted may stay, or it could pass for a complete copy.
  EXPECT_FALSE(std::filesystem::exists(U8(dir + "Documents/orbelo_viewer.js")));
  ASSERT_EQ(win.Messages.size(), 1u) << "told once";
  EXPECT_EQ(win.Messages[0].rfind("Le programme de visualisation \"orbelo_viewer.js\" manque dans le répertoire \"" +
                                      dir + "Documents/\"",
                                  0),
            0u)
      << win.Messages[0];
  EXPECT_EQ(win.Messages[0].find("double-cliquer"), std::string::npos);
  // Still 0, so the hint is not used up by the failure and can be the second message below.
  EXPECT_EQ(st.ViewerHintShown, 0);

  // Once the disc takes it, the script is copied and the page offered.
  RewriteViewerPage(st, win);
  EXPECT_EQ(Read("Documents/orbelo_viewer.js"), script);
  ASSERT_EQ(win.Messages.size(), 2u);
  EXPECT_EQ(win.Messages[1], kHint + dir + "Documents/\" !");
}

// A companion that could not be written: the page opened from the disc could not show the
// dome, so the user is not invited to open it.
TEST_F(ViewerPage, NoInvitationAfterACompanionThatFailed) {
  Write("Orbelo.htm", kPage);
  Select(6, 5, 3, 1);
  // Set by hand to stand for a failed write; the page itself can be rewritten, so only this flag
  // holds the hint back.
  st.Scene.CompanionFailed = true;
  RewriteViewerPage(st, win);
  EXPECT_TRUE(win.Messages.empty());
  EXPECT_EQ(st.ViewerHintShown, 0);
}
