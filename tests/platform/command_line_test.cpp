// SPDX-License-Identifier: GPL-3.0-or-later
// The program run as a process with a command line: help, version and wrong options end
// it without a display; with no display it says so in French and ends with status 1.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "output/mesh_readers.h"

namespace {

struct ProcessRun {
  int status = -1;
  std::string out;
  std::string err;
};

// The program with the given arguments, in an environment without any display unless
// the case names one.
ProcessRun RunOrbelo(const std::vector<QString>& arguments, const std::vector<std::pair<QString, QString>>& environment = {}) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  for (const auto& [name, value] : environment) env.insert(name, value);
  QProcess process;
  process.setProcessEnvironment(env);
  process.start(QStringLiteral(ORBELO_APP_DIR "/Orbelo"), QStringList(arguments.begin(), arguments.end()));
  // A guard against a window that opens by mistake, not a measure of speed.
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    return {};
  }
  ProcessRun run;
  run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
  run.out = process.readAllStandardOutput().toStdString();
  run.err = process.readAllStandardError().toStdString();
  return run;
}

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(CommandLine, HelpAndVersionPrintAndEndWithoutDisplay) {
  struct Case {
    const char* argument;
    const char* expected;  // a piece of standard output
  };
  const Case cases[] = {
      {"--help", "Utilisation : Orbelo"},
      {"-h", "Utilisation : Orbelo"},
      {"--version", "Orbelo "},
      {"-v", "Orbelo "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    const ProcessRun run = RunOrbelo({QString::fromUtf8(c.argument)});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find(c.expected), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
  }
}

TEST(CommandLine, HelpNamesBothOptionsInFrench) {
  const ProcessRun run = RunOrbelo({QStringLiteral("--help")});
  ASSERT_EQ(run.status, 0);
  for (const char* piece : {"-h, --help", "-v, --version", "affiche cette aide", "Sans option, Orbelo ouvre sa fenêtre"}) {
    EXPECT_NE(run.out.find(piece), std::string::npos) << piece << "\n" << run.out;
  }
}

TEST(CommandLine, VersionIsOneLineWithTheNumber) {
  const ProcessRun run = RunOrbelo({QStringLiteral("--version")});
  ASSERT_EQ(run.status, 0);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^Orbelo \\d+\\.\\d+(\\.\\d+)?\\n$"))
                  .match(QString::fromStdString(run.out))
                  .hasMatch())
      << run.out;
}

TEST(CommandLine, WrongArgumentsGiveOneFrenchLineAndStatusTwo) {
  struct Case {
    std::vector<QString> arguments;
    const char* expected;  // a piece of the one line on standard error
  };
  const Case cases[] = {
      {{QStringLiteral("--frobnicate")}, "option inconnue « --frobnicate »"},
      {{QStringLiteral("-x")}, "option inconnue « -x »"},
      {{QStringLiteral("--help=yes")}, "ligne de commande incorrecte"},
      {{QStringLiteral("stray")}, "argument inattendu « stray »"},
      {{QStringLiteral("--version"), QStringLiteral("--nope")}, "option inconnue « --nope »"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const ProcessRun run = RunOrbelo(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_EQ(run.err.rfind("Orbelo : ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Orbelo --help"), std::string::npos) << run.err;
  }
}

TEST(CommandLine, NoDisplayGivesAFrenchMessageAndStatusOne) {
  struct Case {
    const char* name;
    std::vector<std::pair<QString, QString>> environment;
  };
  const Case cases[] = {
      {"no display named", {}},
      {"a display that does not answer", {{QStringLiteral("DISPLAY"), QStringLiteral(":987")}}},
      {"the X platform asked without a display", {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcessRun run = RunOrbelo({}, c.environment);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Orbelo : aucun écran"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("einstall"), std::string::npos) << run.err;  // not Qt's abort
    EXPECT_EQ(Lines(run.err), 1) << run.err;
  }
}

// The export runs without a window and without any display, and writes a file that an
// outside reader takes for the dome.
TEST(CommandLine, ExportWritesTheMeshWithoutDisplay) {
  const QString folder = QDir::tempPath() + QStringLiteral("/orbelo-cli-export-") + QString::number(QCoreApplication::applicationPid());
  QDir().mkpath(folder);
  const QString file = folder + QStringLiteral("/Dôme_5-3-1_Dual.stl");
  const ProcessRun run = RunOrbelo({QStringLiteral("--export"), file, QStringLiteral("5"), QStringLiteral("3"),
                                    QStringLiteral("1"), QStringLiteral("--dual"), QStringLiteral("--radius"),
                                    QStringLiteral("2,5")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "");
  // The dual of (5, 3, 1): 260 points, 390 edges, 132 faces, cut into 2·390 − 2·132 triangles.
  EXPECT_EQ(QFileInfo(file).size(), 80 + 4 + 50 * 516);
  if (HaveTool("admesh")) {
    auto report = AdmeshReport(file.toStdString());
    EXPECT_EQ(report["Number of facets"], 516);
    EXPECT_EQ(report["Total disconnected facets"], 0);
    EXPECT_EQ(report["Facets reversed"], 0);
    EXPECT_EQ(report["Normals fixed"], 0);
  }
  QDir(folder).removeRecursively();
}

TEST(CommandLine, ExportWithWrongArgumentsSaysWhyAndEndsWithStatusTwo) {
  struct Case {
    std::vector<QString> arguments;
    const char* expected;
  };
  const Case cases[] = {
      {{QStringLiteral("--export"), QStringLiteral("d.txt"), QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("1")},
       "Orbelo : --export : Le fichier « d.txt » n'a pas une terminaison de maillage connue"},
      {{QStringLiteral("--export"), QStringLiteral("d.obj"), QStringLiteral("7"), QStringLiteral("3"), QStringLiteral("1")},
       "Orbelo : --export : N doit valoir 3, 4 ou 5."},
      {{QStringLiteral("--export"), QStringLiteral("d.obj"), QStringLiteral("5")}, "Orbelo : --export : il faut N, a et b"},
      {{QStringLiteral("--export")}, "Orbelo : ligne de commande incorrecte"},
      {{QStringLiteral("--cut"), QStringLiteral("1/2")}, "l'option « --cut » s'emploie avec une commande"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const ProcessRun run = RunOrbelo(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
  }
}

// A cap keeps the faces above its plane; a face that lies on the plane goes. The octahedron
// with a = 1, b = 0 has for its dual the cube whose six squares are centred on the
// octahedron's vertices (±1, 0, 0), (0, ±1, 0), (0, 0, ±1): the plane through the middle
// holds the centres of four of them, so the cap at 1/2 of the height is the top square
// alone, with its 4 edges and 4 corners, 1 − 1/√3 high and √(2/3) across to each corner.
// With a = 2 the dual adds a hexagon on each of the octahedron's 12 edges: the 4 of the
// middle plane go with the 4 squares there, and the top square keeps the 4 hexagons of
// the edges that run up to it. The normal dome of a = 2 has no face on that plane: each
// octahedron face lies wholly above or below it, and its 4 triangles with it.
TEST(CommandLine, ACapLeavesTheFacesThatLieOnItsPlane) {
  struct Case {
    const char* name;
    std::vector<QString> dome;
    const char* faceRow;  // the faces of the dual, the panels of the triangles
    int faces, struts, hubs;
    const char* height;    // mm, for a radius of 1 m
    const char* diameter;  // of the base ring, mm
  };
  const Case cases[] = {
      {"cube", {QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("--dual")}, "dôme,faces,,", 1, 4, 4,
       "422.6", "1633.0"},
      {"dual of a = 2", {QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("--dual")},
       "dôme,faces,,", 5, 20, 16, nullptr, nullptr},
      {"triangles of a = 2", {QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("0")}, "dôme,panneaux,,", 16, 28,
       13, "1000.0", "2000.0"},
  };
  auto row = [](const std::string& csv, const std::string& start) {
    const std::size_t at = csv.find("\r\n" + start);
    if (at == std::string::npos) return std::string("(no row " + start + ")");
    const std::size_t from = at + 2 + start.size();
    return csv.substr(from, csv.find(',', from) - from);
  };
  const QString folder =
      QDir::tempPath() + QStringLiteral("/orbelo-cli-cap-") + QString::number(QCoreApplication::applicationPid());
  QDir().mkpath(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<QString> table = {QStringLiteral("--table")};
    table.insert(table.end(), c.dome.begin(), c.dome.end());
    table.insert(table.end(), {QStringLiteral("--cut"), QStringLiteral("1/2")});
    const ProcessRun run = RunOrbelo(table);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(row(run.out, c.faceRow), std::to_string(c.faces));
    EXPECT_EQ(row(run.out, "dôme,entretoises,,"), std::to_string(c.struts));
    EXPECT_EQ(row(run.out, "dôme,moyeux,,"), std::to_string(c.hubs));
    if (c.height) {
      EXPECT_EQ(row(run.out, "dôme,hauteur (mm),"), c.height);
    }
    if (c.diameter) {
      EXPECT_EQ(row(run.out, "dôme,diamètre de la base (mm),"), c.diameter);
    }

    // The mesh file of the same cap: its header counts the points, faces and edges.
    const QString file = folder + QStringLiteral("/cap.off");
    std::vector<QString> exported = {QStringLiteral("--export"), file};
    exported.insert(exported.end(), c.dome.begin(), c.dome.end());
    exported.insert(exported.end(), {QStringLiteral("--cut"), QStringLiteral("1/2")});
    const ProcessRun written = RunOrbelo(exported);
    ASSERT_EQ(written.status, 0) << written.err;
    std::ifstream in(file.toStdString());
    std::string line;
    int points = -1, faces = -1, edges = -1;
    while (std::getline(in, line))
      if (!line.empty() && line[0] != '#' && line != "OFF") {
        std::istringstream(line) >> points >> faces >> edges;
        break;
      }
    EXPECT_EQ(points, c.hubs);
    EXPECT_EQ(faces, c.faces);
    EXPECT_EQ(edges, c.struts);
  }
  QDir(folder).removeRecursively();
}

TEST(CommandLine, HelpNamesTheExport) {
  const ProcessRun run = RunOrbelo({QStringLiteral("--help")});
  for (const char* piece : {"--export FICHIER N a b", "--dual", "--cut F", "--radius R"}) {
    EXPECT_NE(run.out.find(piece), std::string::npos) << piece << "\n" << run.out;
  }
}

// Characters of a UTF-8 text, as a terminal counts its columns.
std::size_t Columns(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool ValidUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())).toUtf8().toStdString() == text; }

// Every command line gets one message style: «Orbelo : », one line, the words typed in « »
// and echoed at most 80 characters, the option at fault named.
TEST(CommandLine, ATableOfCommandLinesWithTheirStatusAndMessage) {
  const QString longWord(14000, QLatin1Char('9'));
  const std::string eighty(80, '9');
  struct Case {
    const char* name;
    std::vector<QString> arguments;
    int status;
    const char* expected;  // a piece of standard error, or of standard output for status 0
  };
  const Case cases[] = {
      {"Qt's style with a blank", {"-style", "Fusion", "--version"}, 0, "Orbelo "},
      {"Qt's style with =", {"-style=Fusion", "--version"}, 0, "Orbelo "},
      {"Qt's option with two dashes", {"--platform", "offscreen", "--help"}, 0, "Utilisation : Orbelo"},
      {"Qt's options without value", {"-reverse", "-widgetcount", "--version"}, 0, "Orbelo "},
      {"Qt's option without its value", {"-style"}, 2, "l'option « -style » attend une valeur"},
      {"a word after the version", {"--version", "extra"}, 2, "argument inattendu « extra »"},
      {"a word after the help", {"-h", "plus"}, 2, "argument inattendu « plus »"},
      {"help and version together", {"--help", "--version"}, 2, "l'option « --help » s'emploie seule"},
      {"a negative a is a bad a", {"--table", "5", "-1", "0"}, 2, "Orbelo : --table : a doit être un entier de 1 à 33"},
      {"a negative b is a bad b", {"--export", "d.obj", "5", "3", "-2"}, 2, "Orbelo : --export : b doit être un entier de 0 à a"},
      {"a cut without its value", {"--table", "5", "3", "0", "--cut"}, 2, "l'option « --cut » attend une valeur"},
      {"a radius without its value", {"--radius"}, 2, "l'option « --radius » attend une valeur"},
      {"an option as the value", {"--table", "5", "3", "0", "--radius", "--dual"}, 2, "« --radius » attend une valeur"},
      {"a value for a plain option", {"--dual=oui", "--table", "5", "3", "0"}, 2, "l'option « --dual » ne prend pas de valeur"},
      {"a long word", {longWord}, 2, ""},
      {"a line break in an argument", {"--table", "5", "3", "0", "--radius", "1\n2"}, 2, "rayon incorrect « 1 2 »"},
      {"a file ending in French quotes", {"--export", "d.txt", "5", "3", "1"}, 2, "Orbelo : --export : Le fichier « d.txt » n'a pas"},
      {"reset with a command", {"--reset", "--table", "5", "3", "0"}, 2, "l'option « --reset » ne s'emploie pas avec une commande"},
      {"reset with a word", {"--reset", "encore"}, 2, "argument inattendu « encore »"},
      {"two commands", {"--table", "5", "3", "0", "--export", "d.obj"}, 2, "une seule commande à la fois"},
      {"the paper model's words", {"--net", "p.png", "5", "2", "0"}, 2, "Orbelo : --net : le nom « p.png »"},
      {"the sheet's words", {"--sheet", "f.pdf", "5", "-2", "0"}, 2, "Orbelo : --sheet : a doit être un entier de 1 à 33"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcessRun run = RunOrbelo(c.arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.status == 0) {
      EXPECT_EQ(run.err, "");
      EXPECT_NE(run.out.find(c.expected), std::string::npos) << run.out;
      continue;
    }
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_EQ(run.err.back(), '\n');
    EXPECT_EQ(run.err.rfind("Orbelo : ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
    // The style of the messages: French quotes only, no closing «Désolé !» of the window's boxes.
    EXPECT_EQ(run.err.find('"'), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Désolé"), std::string::npos) << run.err;
    EXPECT_LE(Columns(run.err), 80u + 160u) << run.err;
  }
  // The long word is echoed by its first 80 characters and an ellipsis.
  const ProcessRun run = RunOrbelo({longWord});
  EXPECT_NE(run.err.find("« " + eighty + "… »"), std::string::npos) << run.err.substr(0, 200);
}

TEST(CommandLine, HelpLinesStayWithinEightyColumns) {
  const ProcessRun run = RunOrbelo({QStringLiteral("--help")});
  ASSERT_EQ(run.status, 0);
  std::size_t from = 0;
  int lines = 0;
  while (from < run.out.size()) {
    const std::size_t end = run.out.find('\n', from);
    const std::string line = run.out.substr(from, end - from);
    EXPECT_LE(Columns(line), 80u) << line;
    ++lines;
    from = end + 1;
  }
  EXPECT_GT(lines, 10);
  for (const char* piece : {"--reset", "-style", "-platform"}) EXPECT_NE(run.out.find(piece), std::string::npos) << piece;
}

// Standard output that cannot be written (a full disc) is a failure the user is told of.
TEST(CommandLine, AnOutputThatCannotBeWrittenSaysSoWithStatusOne) {
  for (const std::vector<QString>& arguments : std::vector<std::vector<QString>>{
           {QStringLiteral("--table"), QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("0")},
           {QStringLiteral("--help")},
           {QStringLiteral("--version")}}) {
    SCOPED_TRACE(arguments.front().toStdString());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(QStringLiteral(ORBELO_APP_DIR "/Orbelo"), QStringList(arguments.begin(), arguments.end()));
    ASSERT_TRUE(process.waitForFinished(60000));
    const std::string err = process.readAllStandardError().toStdString();
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(err, "Orbelo : la sortie standard n'a pas pu être écrite (disque plein, ou sortie fermée ?)\n");
  }
}

// A file name that is not UTF-8 (Latin-1 «é» as one byte) is written under the very bytes
// typed, or, with an ending that is no mesh's, refused by a message that is itself UTF-8.
TEST(CommandLine, AFileNameThatIsNotUtf8KeepsItsBytes) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("orbelo-cli-bytes-" + std::to_string(QCoreApplication::applicationPid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string quiet = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
  const std::string program = "'" ORBELO_APP_DIR "/Orbelo'";
  const std::string cd = "cd '" + folder.string() + "' && ";
  ASSERT_EQ(std::system((cd + quiet + program + " --export \"$(printf 'D\\351me.obj')\" 5 1 0").c_str()), 0);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"D\xE9me.obj"});

  const std::string errFile = (folder / "err.txt").string();
  const int status =
      std::system((cd + quiet + program + " --export \"$(printf 'D\\351me.g3d')\" 5 1 0 2>'" + errFile + "'").c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
  std::string err;
  {
    std::FILE* f = std::fopen(errFile.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buffer[4096];
    err.assign(buffer, std::fread(buffer, 1, sizeof buffer, f));
    std::fclose(f);
  }
  EXPECT_TRUE(ValidUtf8(err)) << err;
  EXPECT_NE(err.find("« D\xEF\xBF\xBDme.g3d »"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(folder / "D\xE9me.g3d"));
  fs::remove_all(folder);
}

}  // namespace
