// The program run as a process with a command line: help, version and wrong options end
// it without a display; with no display it says so in French and ends with status 1.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <string>
#include <vector>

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

}  // namespace
