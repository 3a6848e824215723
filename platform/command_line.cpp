#include "platform/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <algorithm>
#include <string>
#include <vector>

#include "app/export_command.h"
#include "construction/table_command.h"
#include "core/command_args.h"

#ifndef ORBELO_VERSION
#define ORBELO_VERSION "?"
#endif

namespace {

enum class OptionKind { Help, Version, Command, Modifier };

struct OptionRow {
  OptionKind kind;
  const char* name;         // the long name, without "--"
  const char* shortName;    // one letter, or ""
  const char* valueName;    // "" for an option without a value
  const char* usage;        // the help's left column when the words after it matter ("--table N a b")
  const char* description;  // the help's right column
  CommandFunction run;      // a command: the core function it runs
};

// Every option of the program. A command that prints and ends without a window is a row
// of kind Command with its core function; the options that shape it are Modifier rows,
// and the command checks which of them it accepts.
const std::vector<OptionRow>& Options() {
  static const std::vector<OptionRow> rows = {
      {OptionKind::Help, "help", "h", "", "", "affiche cette aide et s'arrête", nullptr},
      {OptionKind::Version, "version", "v", "", "", "affiche la version du programme et s'arrête", nullptr},
      {OptionKind::Command, "export", "", "FICHIER", "--export FICHIER N a b",
       "écrit le maillage du dôme (N, a, b) en OBJ, STL ou OFF selon la terminaison de FICHIER, sans fenêtre",
       RunExportCommand},
      {OptionKind::Command, "table", "", "", "--table N a b",
       "écrit en CSV sur la sortie la table de construction du dôme (N, a, b), sans fenêtre", RunTableCommand},
      {OptionKind::Modifier, "dual", "", "", "", "avec --export ou --table : le dôme dual (hexagones et N-gones)", nullptr},
      {OptionKind::Modifier, "cut", "", "F", "",
       "avec --export ou --table : la calotte coupée à F de la hauteur (« 3/8 », « 0,5 » ; 1, la sphère entière, par défaut)",
       nullptr},
      {OptionKind::Modifier, "radius", "", "R", "", "avec --export ou --table : le rayon en mètres (1 par défaut)", nullptr},
  };
  return rows;
}

const char kUsageLine[] = "Utilisation : Orbelo [option]";
const char kAbout[] =
    "Etude et visualisation des dômes géodésiques. Sans option, Orbelo ouvre sa fenêtre.";
const char kOptionsTitle[] = "Options :";
const char kVersionText[] = "Orbelo " ORBELO_VERSION;

const char kErrorStart[] = "Orbelo : ";
const char kSeeHelp[] = " ; « Orbelo --help » donne les options.";
const char kUnknownOption[] = "option inconnue « ";
const char kUnexpectedWord[] = "argument inattendu « ";
const char kModifierAlone[] = " » s'emploie avec une commande";
const char kModifierStart[] = "l'option « ";
const char kTwoCommands[] = "une seule commande à la fois";
const char kWrongLine[] = "ligne de commande incorrecte";
const char kQuoteEnd[] = " »";

int Refuse(std::ostream& err, const std::string& what) {
  err << kErrorStart << what << kSeeHelp << '\n';
  return kExitUsage;
}

std::string Dashed(const QString& name) {
  return (name.size() == 1 ? "-" : "--") + name.toStdString();
}

std::string LeftColumn(const OptionRow& row) {
  if (*row.usage) return row.usage;
  std::string left = *row.shortName ? std::string("-") + row.shortName + ", " : std::string("    ");
  left += std::string("--") + row.name;
  if (*row.valueName) left += std::string(" ") + row.valueName;
  return left;
}

void PrintHelp(std::ostream& out) {
  out << kUsageLine << "\n" << kAbout << "\n\n" << kOptionsTitle << "\n";
  size_t width = 0;
  for (const OptionRow& row : Options()) width = std::max(width, LeftColumn(row).size());
  for (const OptionRow& row : Options()) {
    const std::string left = LeftColumn(row);
    out << "  " << left << std::string(width - left.size() + 2, ' ') << row.description << "\n";
  }
}

QCommandLineOption QtOption(const OptionRow& row) {
  QStringList names;
  if (*row.shortName) names << QString::fromUtf8(row.shortName);
  names << QString::fromUtf8(row.name);
  QCommandLineOption option(names, QString::fromUtf8(row.description));
  if (*row.valueName) option.setValueName(QString::fromUtf8(row.valueName));
  return option;
}

}  // namespace

QStringList ArgumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

std::optional<int> RunCommandLine(const QStringList& arguments, std::ostream& out, std::ostream& err) {
  QCommandLineParser parser;
  std::vector<QCommandLineOption> qtOptions;
  for (const OptionRow& row : Options()) {
    qtOptions.push_back(QtOption(row));
    parser.addOption(qtOptions.back());
  }
  if (!parser.parse(arguments)) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) return Refuse(err, kUnknownOption + Dashed(unknown.first()) + kQuoteEnd);
    return Refuse(err, kWrongLine);
  }

  const OptionRow* command = nullptr;
  CommandArgs args;
  for (size_t i = 0; i < Options().size(); ++i) {
    const OptionRow& row = Options()[i];
    if (!parser.isSet(qtOptions[i])) continue;
    switch (row.kind) {
      case OptionKind::Help:
        PrintHelp(out);
        return kExitDone;
      case OptionKind::Version:
        out << kVersionText << "\n";
        return kExitDone;
      case OptionKind::Command:
        if (command) return Refuse(err, kTwoCommands);
        command = &row;
        args.command = row.name;
        if (*row.valueName) args.commandValue = parser.value(qtOptions[i]).toStdString();
        break;
      case OptionKind::Modifier:
        if (*row.valueName) {
          args.values[row.name] = parser.value(qtOptions[i]).toStdString();
        } else {
          args.flags.insert(row.name);
        }
        break;
    }
  }
  for (const QString& word : parser.positionalArguments()) args.words.push_back(word.toStdString());

  if (command) return command->run(args, out, err);
  if (!args.words.empty()) return Refuse(err, kUnexpectedWord + args.words.front() + kQuoteEnd);
  for (const OptionRow& row : Options()) {
    if (row.kind == OptionKind::Modifier && args.Has(row.name)) {
      return Refuse(err, std::string(kModifierStart) + "--" + row.name + kModifierAlone);
    }
  }
  return std::nullopt;
}
