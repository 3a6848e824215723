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
#include <string>
#include <vector>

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
       "Orbelo --export : Le fichier \"d.txt\" n'a pas une terminaison de maillage connue"},
      {{QStringLiteral("--export"), QStringLiteral("d.obj"), QStringLiteral("7"), QStringLiteral("3"), QStringLiteral("1")},
       "Orbelo --export : N doit valoir 3, 4 ou 5."},
      {{QStringLiteral("--export"), QStringLiteral("d.obj"), QStringLiteral("5")}, "Orbelo --export : il faut N, a et b"},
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

TEST(CommandLine, HelpNamesTheExport) {
  const ProcessRun run = RunOrbelo({QStringLiteral("--help")});
  for (const char* piece : {"--export FICHIER N a b", "--dual", "--cut F", "--radius R"}) {
    EXPECT_NE(run.out.find(piece), std::string::npos) << piece << "\n" << run.out;
  }
}

}  // namespace
