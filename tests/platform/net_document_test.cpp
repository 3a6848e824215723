// SPDX-License-Identifier: GPL-3.0-or-later
// The paper model as files, read back by outside readers: pdfinfo counts the pages and
// names their size, pdftotext finds the guide and every edge number, Qt's SVG reader
// opens each SVG page; and the command «Orbelo --net» run as a process.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "construction/net.h"
#include "output/mesh_readers.h"
#include "platform/net_document.h"

namespace {

// Writes paper models into temporary folders and reads them back with tools that share no code
// with the writer. The NetDocument tests build a layout with LayoutOf, hand it to WriteNetDocument
// and compare the files with that same layout, so page counts and cut numbers are not fixed here.
// The NetCommandLine tests start the built program through RunOrbelo and judge it by its exit
// status, its error text and the files it leaves.
struct ProcessRun {
  // Stays −1 when the program did not start or had to be killed; −2 stands for a crash. No case
  // expects either, so both fail.
  int status = -1;
  std::string err;
};

// The program with the given arguments, with no display.
ProcessRun RunOrbelo(const QStringList& arguments, const QString& folder) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  // Removed as well, so that a platform chosen for the test run does not reach the program, which
  // has to manage without a display by itself.
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  QProcess process;
  process.setProcessEnvironment(env);
  // Relative names such as p.pdf therefore land in the caller's temporary folder.
  process.setWorkingDirectory(folder);
  process.start(QStringLiteral(ORBELO_APP_DIR "/Orbelo"), arguments);
  // A guard against a program that hangs, not a measure of speed.
  if (!process.waitForFinished(120000)) {
    process.kill();
    // Waits for the killed process to end before the QProcess object is destroyed.
    process.waitForFinished();
    return {};
  }
  ProcessRun run;
  run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
  run.err = process.readAllStandardError().toStdString();
  return run;
}

NetLayout LayoutOf(int n, int a, int b, bool dual, NetPaper paper = NetPaper::A4, double cut = 1) {
  NetRequest request;
  request.facesPerVertex = n, request.a = a, request.b = b, request.dual = dual, request.paper = paper;
  request.cutFraction = cut;
  // The text is fixed for any cut below 1, so callers pass either 1 or 0.625, which is 5/8.
  request.cutText = cut < 1 ? "5/8" : "1";
  const NetBuild build = BuildNet(request);
  EXPECT_TRUE(build.layout) << build.reason;
  // A refused request is recorded as a failure above, and the empty layout lets the caller carry
  // on to its own checks.
  return build.layout ? *build.layout : NetLayout{};
}

std::string Path(const QTemporaryDir& dir, const char* name) { return dir.filePath(QString::fromUtf8(name)).toStdString(); }

// The words made of digits only on the pages of the net, with how many times each comes.
std::map<int, int> NumbersOnNetPages(const std::string& pdf) {
  // Page 1 is the guide, whose own figures would disturb the counts, so reading starts at page 2.
  // The -layout option keeps text that stands on one line together, which the footer test below
  // relies on.
  const ToolRun text = RunTool("pdftotext -f 2 -layout " + Quoted(pdf) + " -");
  std::map<int, int> counts;
  std::istringstream lines(text.output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find(" sur ") != std::string::npos) continue;  // a page's footer
    std::istringstream words(line);
    std::string word;
    // The whole word must be digits: "12" is counted, "12," or "A4" is not.
    while (words >> word)
      if (std::regex_match(word, std::regex("[0-9]+"))) ++counts[std::stoi(word)];
  }
  return counts;
}

TEST(NetDocument, PdfHasEveryPageOnItsPaperAndTheGuideAndNumbersAsText) {
  SKIP_WITHOUT_TOOL("pdfinfo", "poppler-utils");
  struct Case {
    const char* name;
    int n, a, b;
    double cut;
    NetPaper paper;
    const char* sizeName;  // as pdfinfo names the page size
  };
  const Case cases[] = {
      {"5-2-0 on A4", 5, 2, 0, 1, NetPaper::A4, "(A4)"},
      {"5-3-0 cap on A3", 5, 3, 0, 0.625, NetPaper::A3, "(A3)"},
      {"4-3-1 on Letter", 4, 3, 1, 1, NetPaper::Letter, "(letter)"},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NetLayout layout = LayoutOf(c.n, c.a, c.b, false, c.paper, c.cut);
    const std::string pdf = Path(dir, "patron.pdf");
    // The result tests true on failure, so false means the file was written. Each case writes over
    // the PDF of the one before.
    ASSERT_FALSE(WriteNetDocument(layout, pdf, NetFileKind::Pdf, "Patron"));
    const ToolRun info = RunTool("pdfinfo " + Quoted(pdf));
    ASSERT_EQ(info.status, 0) << info.output;
    // pdfinfo lines its values up, so a one-digit count has one more space before it than a
    // two-digit one. The newline makes the match cover the whole number.
    EXPECT_NE(info.output.find("Pages:          " + std::string(layout.pages.size() < 10 ? " " : "") +
                               std::to_string(layout.pages.size()) + "\n"),
              std::string::npos)
        << info.output;
    EXPECT_NE(info.output.find(c.sizeName), std::string::npos) << info.output;

    const ToolRun text = RunTool("pdftotext -l 1 " + Quoted(pdf) + " -");
    for (const char* piece : {"Découpez chaque pièce", "Pliez le long des traits pointillés", "Collez par numéros",
                              "Diamètre une fois monté"})
      EXPECT_NE(text.output.find(piece), std::string::npos) << piece << "\n" << text.output;
    // Each cut's number twice, once beside each side.
    const std::map<int, int> numbers = NumbersOnNetPages(pdf);
    // Without this an empty list would let the loop below pass with nothing checked.
    ASSERT_FALSE(layout.cuts.empty());
    for (const NetCutEdge& cut : layout.cuts) {
      // A number missing from the text counts as 0 and is reported like any other wrong count.
      const auto it = numbers.find(cut.number);
      EXPECT_EQ(it == numbers.end() ? 0 : it->second, 2) << "number " << cut.number;
    }
  }
}

TEST(NetDocument, SvgIsOneFilePerPageThatQtReads) {
  const NetLayout layout = LayoutOf(4, 3, 1, true);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::vector<std::string> written;
  // The name given is only a pattern: patron.svg becomes patron-1.svg, patron-2.svg and so on, and
  // written lists them in page order.
  ASSERT_FALSE(WriteNetDocument(layout, Path(dir, "patron.svg"), NetFileKind::Svg, "Patron", &written));
  ASSERT_EQ(written.size(), layout.pages.size());
  for (std::size_t p = 0; p < layout.pages.size(); ++p) {
    const QString file = dir.filePath(QStringLiteral("patron-%1.svg").arg(p + 1));
    SCOPED_TRACE(file.toStdString());
    EXPECT_EQ(written[p], file.toStdString());
    QSvgRenderer svg(file);
    ASSERT_TRUE(svg.isValid());
    // The page in millimetres, and the file says so.
    EXPECT_NEAR(svg.viewBoxF().width() / svg.viewBoxF().height(), 210.0 / 297.0, 1e-3);
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // The ratio above has no unit, so the printed size is read from the width attribute near the
    // top of the file. Either spelling of the number will do.
    const QByteArray head = raw.read(2000);
    EXPECT_TRUE(head.contains("width=\"210mm\"") || head.contains("width=\"210.0mm\"")) << head.toStdString();
  }
  // No page beyond the last, and no file under the plain name.
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("patron-%1.svg").arg(layout.pages.size() + 1))));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("patron.svg"))));
}

TEST(NetCommandLine, WritesThePdfOrSaysWhyWithStatusTwo) {
  struct Case {
    const char* name;
    QStringList arguments;
    int status;
    const char* errPiece;  // "" when nothing is said
  };
  // Status 2 is for a request refused as it stands, such as a bad diameter, paper or ending.
  // Status 1 is for a sound request whose file cannot be written, here because the folder nowhere
  // does not exist.
  const Case cases[] = {
      {"sphere", {"--net", "p.pdf", "5", "2", "0"}, 0, ""},
      {"cap of the dual at a diameter", {"--net", "p.pdf", "5", "3", "0", "--dual", "--cut", "5/8", "--diameter", "180"}, 0, ""},
      {"diameter word", {"--net", "p.pdf", "5", "2", "0", "--diameter", "grand"}, 2, "diamètre incorrect « grand »"},
      {"diameter zero", {"--net", "p.pdf", "5", "2", "0", "--diameter", "0"}, 2, "diamètre incorrect « 0 »"},
      {"paper", {"--net", "p.pdf", "5", "2", "0", "--paper", "A5"}, 2, "papier inconnu « A5 »"},
      {"too large", {"--net", "p.pdf", "3", "1", "0", "--diameter", "5000"}, 2, "trop grand pour le papier A4"},
      {"ending", {"--net", "p.png", "5", "2", "0"}, 2, "doit finir par .pdf ou .svg"},
      {"no folder", {"--net", "nowhere/p.pdf", "5", "2", "0"}, 1, "Orbelo : --net : "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that a p.pdf from an earlier success cannot be taken for this
    // run's.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ProcessRun run = RunOrbelo(c.arguments, dir.path());
    EXPECT_EQ(run.status, c.status) << run.err;
    if (*c.errPiece) {
      EXPECT_NE(run.err.find(c.errPiece), std::string::npos) << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;  // one line
    } else {
      EXPECT_EQ(run.err, "");
    }
    // The file is there exactly when the status is 0: a refused run leaves no p.pdf behind.
    EXPECT_EQ(QFile::exists(dir.filePath(QStringLiteral("p.pdf"))), c.status == 0);
  }
}

TEST(NetCommandLine, SvgPagesAreNamedByTheirNumber) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const ProcessRun run = RunOrbelo({"--net", "modèle.svg", "5", "2", "0", "--paper", "letter"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  // Must describe the same net and paper as the arguments above, since its page count is the one
  // expected of the program.
  const NetLayout layout = LayoutOf(5, 2, 0, false, NetPaper::Letter);
  for (std::size_t p = 1; p <= layout.pages.size(); ++p)
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("modèle-%1.svg").arg(p)))) << p;
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("modèle-%1.svg").arg(layout.pages.size() + 1))));
}

}  // namespace
