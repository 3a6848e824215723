// SPDX-License-Identifier: GPL-3.0-or-later
// The builder's sheet and drawing, read back by outside readers: the PDF by pdftotext and
// pdfinfo (poppler), the SVG by Qt SVG; the buttons of the construction window that write
// them; and the --sheet command.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolButton>
#include <QXmlStreamReader>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/form1_rules.h"
#include "app/startup.h"
#include "core/dome_state.h"
#include "platform/builder_sheet.h"
#include "platform/form1.h"
#include "platform/frm_construction.h"
#include "platform/qt_canvas.h"
#include "platform/sheet_command.h"

namespace {

// The bytes of the name are taken as UTF-8 whatever the locale, which the accents in names such as
// Dôme need.
std::filesystem::path U8(const std::string& name) { return std::filesystem::path(std::u8string(name.begin(), name.end())); }

// Runs a shell command and returns what it prints on its standard output. The exit status is
// dropped and a failed popen gives an empty string, so callers can judge only by the text.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// The shell's own lookup answers with status 0 when the tool is found; tests skip rather than fail
// without it.
bool HaveTool(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// A file that cannot be opened gives an empty string, so a check for its leading bytes then fails.
std::string ReadAll(const std::string& path) {
  std::ifstream in(U8(path), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives each test a temporary folder of its own, removed with its contents afterwards.
class BuilderSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the string must be writable and holds the folder's
    // real name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "orbelo-sheet-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // The slash at the end lets tests append a file name directly.
    dir = pattern + "/";
  }
  void TearDown() override {
    // With an error code, remove_all reports a failure there instead of throwing out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(U8(dir), ec);
  }
  std::string WritePdf(const DomeRequest& request, const QPageSize& paper, const char* name) {
    const BuilderDome dome = BuildBuilderDome(request);
    const std::string path = dir + name;
    // The stream is a temporary, destroyed at the end of this statement: the file is flushed and
    // closed before an outside tool opens the returned path.
    std::ofstream(U8(path), std::ios::binary) << BuilderSheetPdf(request, dome, SheetOfBuilderDome(request, dome), {}, paper);
    return path;
  }
  std::string dir;
};

TEST_F(BuilderSheetTest, PdftotextReadsEveryStrutLetterLengthAndCount) {
  if (!HaveTool("pdftotext") || !HaveTool("pdfinfo")) GTEST_SKIP() << "poppler-utils is not installed";
  // The 2V hemisphere at 2.5 m: 30 A of 0.54653 × 2500 mm and 35 B of 0.61803 × 2500 mm.
  DomeRequest request;
  request.a = 2, request.radiusMetres = 2.5, request.cutFraction = 0.5, request.cutText = "1/2";
  const std::string path = WritePdf(request, QPageSize(QPageSize::A4), "hemisphere.pdf");
  // With -layout the cells of a table row stay on one line, as the patterns below need; the final
  // dash sends the text to standard output.
  const std::string text = Output("pdftotext -layout '" + path + "' -");
  // Each pattern starts at a line's beginning, so a letter inside a sentence does not count as a
  // row. The lengths are rounded to a tenth: 0.54653 × 2500 = 1366.325 gives 1366.3, and 0.61803 ×
  // 2500 = 1545.075 gives 1545.1.
  EXPECT_TRUE(std::regex_search(text, std::regex(R"((^|\n)\s*A\s+30\s+0\.54653\s+1366\.3\s)"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex(R"((^|\n)\s*B\s+35\s+0\.61803\s+1545\.1\s)"))) << text;
  for (const char* part : {"Dôme 5-2-0", "Entretoises", "Moyeux", "Panneaux", "Liste des pièces", "entretoise A", "entretoise B"})
    EXPECT_NE(text.find(part), std::string::npos) << part;

  const std::string info = Output("pdfinfo '" + path + "'");
  std::smatch pages;
  // This must stop the test on failure, since the page count is read from the match just after.
  ASSERT_TRUE(std::regex_search(info, pages, std::regex(R"(Pages:\s+(\d+))")));
  const int count = std::stoi(pages[1]);
  EXPECT_GE(count, 1);
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex(R"(Title:\s+Dôme 5-2-0\n)"))) << info;
  // Every page says its number and the count.
  for (int page = 1; page <= count; ++page)
    EXPECT_NE(text.find("page " + std::to_string(page) + " / " + std::to_string(count)), std::string::npos) << page;
}

TEST_F(BuilderSheetTest, ALargeDomeRunsOverNumberedPagesOnLetterToo) {
  if (!HaveTool("pdftotext") || !HaveTool("pdfinfo")) GTEST_SKIP() << "poppler-utils is not installed";
  DomeRequest request;
  request.facesPerVertex = 5, request.a = 7, request.b = 3, request.builder.stockMm = 2000;
  const std::string path = WritePdf(request, QPageSize(QPageSize::Letter), "large.pdf");
  const std::string info = Output("pdfinfo '" + path + "'");
  // Letter is 8.5 by 11 inches, at 72 points an inch 612 by 792.
  EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;
  std::smatch pages;
  ASSERT_TRUE(std::regex_search(info, pages, std::regex(R"(Pages:\s+(\d+))")));
  const int count = std::stoi(pages[1]);
  EXPECT_GT(count, 2);
  const std::string text = Output("pdftotext -layout '" + path + "' -");
  EXPECT_NE(text.find("page " + std::to_string(count) + " / " + std::to_string(count)), std::string::npos);
  // No page may be numbered beyond the total: with 5 pages, "page 6 " must not appear.
  EXPECT_EQ(text.find("page " + std::to_string(count + 1) + " "), std::string::npos);
  EXPECT_NE(text.find("Plan de coupe"), std::string::npos);
  // Every strut letter of the table is there, with its count.
  const BuilderDome dome = BuildBuilderDome(request);
  // The dome is built again from the same request because WritePdf returns only the path. A row is
  // matched as letter, count, then a factor starting with "0."; the blank required after the
  // letter keeps A from matching a longer one.
  for (const StrutType& s : dome.table.struts)
    EXPECT_TRUE(std::regex_search(text, std::regex("(^|\\n)\\s*" + s.letter + "\\s+" + std::to_string(s.count) + "\\s+0\\.")))
        << s.letter;
}

TEST_F(BuilderSheetTest, QtSvgReadsOneStrokeColourPerStrutType) {
  DomeRequest request;
  request.a = 4, request.cutFraction = 0.625;
  const BuilderDome dome = BuildBuilderDome(request);
  const std::string svg = StrutPictureSvg(request, dome, {});
  QSvgRenderer renderer(QByteArray::fromStdString(svg));
  ASSERT_TRUE(renderer.isValid());
  std::set<std::string> wanted, strokes;
  for (std::size_t t = 0; t < dome.table.struts.size(); ++t) wanted.insert(StrutColour(int(t)).name().toStdString());
  QXmlStreamReader xml(QByteArray::fromStdString(svg));
  // Strokes of other colours are passed over, so the two sets can differ only when a strut type's
  // colour is missing.
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.attributes().hasAttribute("stroke")) {
      const std::string stroke = xml.attributes().value("stroke").toString().toStdString();
      if (wanted.count(stroke)) strokes.insert(stroke);
    }
  // The loop also ends on malformed XML, so the error has to be checked apart.
  EXPECT_FALSE(xml.hasError());
  EXPECT_EQ(strokes, wanted);
  // Drawn by Qt SVG, each type's colour is on the picture.
  QImage image(800, 800, QImage::Format_RGB32);
  // A new QImage holds uninitialised pixels, which could otherwise pass for strut colours.
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.end();
  std::set<std::string> seen;
  for (int y = 0; y < 800; ++y)
    for (int x = 0; x < 800; ++x) {
      // Smoothed edges give blended colours that match no type; one pixel of the exact colour is
      // enough for a type to be seen.
      const std::string name = QColor(image.pixel(x, y)).name().toStdString();
      if (wanted.count(name)) seen.insert(name);
    }
  EXPECT_EQ(seen, wanted);
}

TEST_F(BuilderSheetTest, TheSheetCommandWritesThePdfAndRefusesBadArguments) {
  // One run of the command per row. Status 0 means a PDF was written, 2 that the arguments were
  // refused, and 1 that the file could not be written. The values are the options without their
  // dashes, and errorPart is looked for only when the status is not 0.
  const struct {
    const char* name;
    std::string file;
    std::vector<std::string> words;
    std::map<std::string, std::string> values;
    int status;
    const char* errorPart;
  } cases[] = {
      {"good", "dome.pdf", {"5", "3", "0"}, {{"cut", "5/8"}, {"base", "flat"}, {"riser", "400"}, {"allowance", "20"}}, 0, ""},
      {"letter", "LETTER.PDF", {"4", "2", "1"}, {{"paper", "letter"}}, 0, ""},
      {"not a pdf", "dome.csv", {"5", "3", "0"}, {}, 2, "doit avoir la terminaison .pdf"},
      {"paper", "paper.pdf", {"5", "3", "0"}, {{"paper", "A5"}}, 2, "papier inconnu « A5 »"},
      {"allowance", "allowance.pdf", {"5", "3", "0"}, {{"allowance", "-2"}}, 2, "réserve du connecteur incorrecte"},
      {"words", "words.pdf", {"5", "3"}, {}, 2, "trois nombres"},
      {"foreign", "foreign.pdf", {"5", "3", "0"}, {{"binary", "1"}}, 2, "« --binary » ne s'emploie pas avec --sheet"},
      {"folder", "missing/dome.pdf", {"5", "3", "0"}, {}, 1, "n'a pas pu être écrit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The arguments are filled in directly, so the parsing of a real command line plays no part
    // here.
    CommandArgs args;
    args.command = "sheet";
    args.commandValue = dir + c.file;
    args.words = c.words;
    args.values = c.values;
    std::ostringstream out, err;
    EXPECT_EQ(RunSheetCommand(args, out, err), c.status) << err.str();
    if (c.status == 0) {
      EXPECT_EQ(err.str(), "");
      // Searching backwards from position 0 can match only at the very start, which makes this a
      // "starts with" test.
      EXPECT_EQ(ReadAll(dir + c.file).rfind("%PDF-", 0), 0u);
    } else {
      EXPECT_EQ(err.str().rfind("Orbelo : --sheet : ", 0), 0u) << err.str();
      EXPECT_NE(err.str().find(c.errorPart), std::string::npos) << err.str();
      // A refused or failed command must leave no file under the requested name.
      EXPECT_FALSE(std::filesystem::exists(U8(dir + c.file)));
    }
  }
}

TEST_F(BuilderSheetTest, TheWindowsButtonsWriteThePdfAndTheDrawing) {
  DomeState st;
  Form1 form;
  // Declared after the state and the window it is built on, so it is destroyed before them.
  Form1Rules rules{st, form, form.Pct1()};
  std::vector<std::string> messages;
  std::vector<FileQuestion> questions;
  std::optional<std::string> answer;
  form.SetMessageHook([&](const std::string& text) { messages.push_back(text); });
  // Stands in for the file dialog: it records the question and returns whatever answer holds at
  // that moment, so each click is prepared by setting answer first. An empty answer is a cancelled
  // dialog.
  form.SetFileAsker([&](const FileQuestion& question) {
    questions.push_back(question);
    return answer;
  });
  ASSERT_TRUE(StartUp(st, form, form.Pct1()));
  // The boxes are filled before the construction window is opened, as the names proposed below
  // come from 5-2-0.
  for (const auto& [box, text] : {std::pair{"txtN", "5"}, {"txta", "2"}, {"txtb", "0"}}) form.SetText(box, text);
  form.findChild<QAction*>("mnuTableConstruction")->trigger();
  FrmConstruction& window = *form.ConstructionForm();
  // Messages from starting up and opening the window are dropped, so that the later checks concern
  // the buttons alone.
  messages.clear();

  answer = dir + "feuille.pdf";
  window.findChild<QToolButton*>("cmdPdf")->click();
  answer = dir + "dessin.svg";
  window.findChild<QToolButton*>("cmdSvg")->click();
  // Stops the test here if a button asked nothing, since both questions are indexed next.
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_NE(questions[0].proposed.find("Dôme_5-2-0_atelier.pdf"), std::string::npos) << questions[0].proposed;
  EXPECT_NE(questions[1].proposed.find("Dôme_5-2-0_entretoises.svg"), std::string::npos) << questions[1].proposed;
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(ReadAll(dir + "feuille.pdf").rfind("%PDF-", 0), 0u);
  EXPECT_TRUE(QSvgRenderer(QString::fromStdString(dir + "dessin.svg")).isValid());
  // Cancelled, nothing; a folder that is not there, a message.
  answer.reset();
  window.findChild<QToolButton*>("cmdPdf")->click();
  answer = dir + "absent/feuille.pdf";
  window.findChild<QToolButton*>("cmdSvg")->click();
  // One message for the two clicks: the cancelled one stays silent and the missing folder is
  // reported.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("n'a pas pu être écrit"), std::string::npos) << messages[0];
  EXPECT_NE(window.findChild<QToolButton*>("cmdImprimer"), nullptr);
}

}  // namespace
