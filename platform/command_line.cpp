// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/command_line.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/export_command.h"
#include "app/hubs_command.h"
#include "construction/table_command.h"
#include "platform/net_document.h"
#include "core/command_args.h"
#include "core/command_messages.h"
#include "platform/sheet_command.h"

#ifndef ORBELO_VERSION
// Decides whether the program's arguments end the run with an exit status or let the window open.
// One table of options drives the parsing, the help text and the list of help lines given to
// callers. Parse first splits the line into options with their values and plain words, stepping
// over Qt's own options. RunCommandLine then gathers these and judges the whole combination, so
// the order of options on the line hardly matters: help or version first, then a command, then the
// window. A fault is told on the error stream and its status returned at once.
#define ORBELO_VERSION "?"
#endif

using command_messages::Quoted;
using command_messages::RefuseCommand;

namespace {

// The kind settles what may stand together: Help and Version stand alone, a Modifier needs a
// Command, and a Window option excludes one.
enum class OptionKind { Help, Version, Command, Modifier, Window };

// The texts are tested by their first character, so an absent one must be "" and not null. A
// Command row must have its function, which is called without a test.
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
// and the command checks which of them it accepts. A Window row shapes the window's start.
const std::vector<OptionRow>& Options() {
  // Built once and never changed: parsed lines keep pointers to these rows and compare them by
  // address. The help lists them in this order.
  static const std::vector<OptionRow> rows = {
      {OptionKind::Help, "help", "h", "", "", "affiche cette aide et s'arrête", nullptr},
      {OptionKind::Version, "version", "v", "", "", "affiche la version du programme et s'arrête", nullptr},
      {OptionKind::Window, "reset", "", "", "",
       "ouvre la fenêtre telle qu'au premier lancement et oublie les réglages gardés", nullptr},
      {OptionKind::Command, "export", "", "FICHIER", "--export FICHIER N a b",
       "écrit le maillage du dôme (N, a, b) en OBJ, STL ou OFF selon la terminaison de FICHIER, sans fenêtre",
       RunExportCommand},
      {OptionKind::Command, "table", "", "", "--table N a b",
       "écrit en CSV sur la sortie la table de construction du dôme (N, a, b), sans fenêtre", RunTableCommand},
      {OptionKind::Command, "sheet", "", "FICHIER", "--sheet FICHIER.pdf N a b",
       "écrit en PDF la feuille de l'atelier du dôme (N, a, b) : le dessin, les tableaux, le plan de coupe et la "
       "liste des pièces, sans fenêtre",
       RunSheetCommand},
      {OptionKind::Command, "net", "", "FICHIER", "--net FICHIER N a b",
       "écrit le patron à imprimer du dôme (N, a, b), en PDF ou en pages SVG selon la terminaison de FICHIER, sans fenêtre",
       RunNetCommand},
      {OptionKind::Command, "hubs", "", "DOSSIER", "--hubs DOSSIER N a b",
       "écrit dans DOSSIER un moyeu à imprimer (STL) par type de moyeu du dôme (N, a, b), leur plateau et leur liste, sans fenêtre",
       RunHubsCommand},
      {OptionKind::Modifier, "dual", "", "", "", "avec --export, --table, --sheet, --net ou --hubs : le dôme dual (hexagones et N-gones)", nullptr},
      {OptionKind::Modifier, "cut", "", "F", "",
       "avec --export, --table, --sheet, --net ou --hubs : la calotte coupée à F de la hauteur (« 3/8 », « 0,5 » ; 1, la sphère entière, par défaut)",
       nullptr},
      {OptionKind::Modifier, "radius", "", "R", "", "avec --export, --table ou --sheet : le rayon en mètres (1 par défaut)", nullptr},
      {OptionKind::Modifier, "allowance", "", "MM", "",
       "avec --table ou --sheet : la réserve du connecteur à chaque bout d'entretoise, en millimètres (0 par défaut)", nullptr},
      {OptionKind::Modifier, "stock", "", "MM", "",
       "avec --table ou --sheet : la longueur des barres à couper, en millimètres, pour un plan de coupe", nullptr},
      {OptionKind::Modifier, "base", "", "FORME", "",
       "avec --table ou --sheet : « flat », la couronne de base aplanie sur le plan de coupe ; « cut », telle que coupée", nullptr},
      {OptionKind::Modifier, "riser", "", "MM", "", "avec --table ou --sheet : un muret de MM millimètres sous la couronne de base", nullptr},
      {OptionKind::Modifier, "decimal-comma", "", "", "",
       "avec --table : le CSV d'un tableur en français, points-virgules et virgules décimales", nullptr},
      {OptionKind::Modifier, "paper", "", "FORMAT", "",
       "avec --sheet ou --net : A4 (par défaut), A3 ou Letter", nullptr},
      {OptionKind::Modifier, "diameter", "", "MM", "",
       "avec --net : le diamètre du modèle monté en millimètres (par défaut, le plus grand où chaque pièce tient sur une page)",
       nullptr},
      {OptionKind::Modifier, "strut-diameter", "", "MM", "", "avec --hubs : le diamètre des entretoises en mm (6 par défaut)", nullptr},
      {OptionKind::Modifier, "socket-depth", "", "MM", "", "avec --hubs : la profondeur des douilles en mm (15 par défaut)", nullptr},
      {OptionKind::Modifier, "wall", "", "MM", "", "avec --hubs : l'épaisseur de paroi des douilles en mm (2 par défaut)", nullptr},
  };
  return rows;
}

// Qt's standard options, which the application reads itself (one dash or two, the value
// after a blank or after "="). Those marked withValue take one.
struct QtOptionRow {
  const char* name;
  bool withValue;
};
// These names are tried before the program's own table, so an option of the program must not take
// one of them. The flag matters too: a wrong one would swallow the next argument or leave a value
// behind as a plain word.
constexpr QtOptionRow kQtOptions[] = {
    {"style", true},         {"stylesheet", true},      {"widgetcount", false},  {"reverse", false},
    {"qmljsdebugger", true}, {"platform", true},        {"platformpluginpath", true}, {"platformtheme", true},
    {"plugin", true},        {"qwindowgeometry", true}, {"qwindowicon", true},   {"qwindowtitle", true},
    {"session", true},       {"display", true},         {"geometry", true},      {"dialogs", true},
    {"fontengine", true},    {"nograb", false},         {"dograb", false},       {"sync", false},
};

const char kUsageLine[] = "Utilisation : Orbelo [option]";
const char* const kAbout[] = {"Etude et visualisation des dômes géodésiques.",
                              "Sans option, Orbelo ouvre sa fenêtre."};
const char kOptionsTitle[] = "Options :";
const char kQtOptionsText[] =
    "Les options standard de Qt sont aussi acceptées avec la fenêtre : -style NOM, -platform NOM, -display "
    "ÉCRAN, -geometry GÉOMÉTRIE, -reverse…";
// The two texts are joined by the compiler, so ORBELO_VERSION must be defined as a string literal.
const char kVersionText[] = "Orbelo " ORBELO_VERSION;
constexpr std::size_t kHelpColumns = 80;

// The messages are pieced together around the quoted option, and the blanks at their ends are part
// of the sentence.
const char kUnknownOption[] = "option inconnue ";
const char kUnexpectedWord[] = "argument inattendu ";
const char kWrongLine[] = "ligne de commande incorrecte : ";
const char kNeedsValue[] = " attend une valeur";
const char kTakesNoValue[] = " ne prend pas de valeur";
const char kWithACommand[] = " s'emploie avec une commande";
const char kAlone[] = " s'emploie seule";
const char kNotWithCommand[] = " ne s'emploie pas avec une commande";
const char kTwoCommands[] = "une seule commande à la fois";
const char kOutputFailed[] =
    "la sortie standard n'a pas pu être écrite (disque plein, ou sortie fermée ?)";

// A fault of the line: the message and where the options are told.
int Refuse(std::ostream& err, const std::string& what) {
  return RefuseCommand(err, what + command_messages::kSeeHelp);
}

// Counts the characters of UTF-8 text by leaving out continuation bytes, those of the form
// 10xxxxxx: "é" is two bytes and counts as one. Plain size() would wrap accented lines too early.
std::size_t Characters(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The words of text in lines of at most width characters; a quote mark or a sign that
// stands apart in French («, », ;, :) stays with the word it belongs to.
std::vector<std::string> Wrapped(const std::string& text, std::size_t width) {
  std::vector<std::string> words;
  std::size_t from = 0;
  // The last word sets from to one past the size, which ends the loop. An empty text makes one
  // pass and yields no line.
  while (from <= text.size()) {
    std::size_t to = text.find(' ', from);
    if (to == std::string::npos) to = text.size();
    const std::string word = text.substr(from, to - from);
    const bool joinsBefore = word == "»" || word == ";" || word == ":" || word == "!" || word == "?";
    // "« 3/8 »" is built up in three steps: "«" starts a word, "3/8" joins it because it ends in
    // the opening mark, and "»" joins as a closing sign. The result is never split between lines.
    if (!words.empty() && (joinsBefore || words.back() == "«" || words.back().ends_with(" «"))) words.back() += " " + word;
    else if (!word.empty()) words.push_back(word);
    from = to + 1;
  }
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& word : words) {
    // The 1 is the blank between words. A word longer than the width gets a line to itself, and
    // the test for an empty line keeps a blank line from going before it.
    if (!line.empty() && Characters(line) + 1 + Characters(word) > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string LeftColumn(const OptionRow& row) {
  // A usage text replaces the built form entirely, without the indent for a short name.
  if (*row.usage) return row.usage;
  // Four blanks stand in for "-h, ", so that the long names line up.
  std::string left = *row.shortName ? std::string("-") + row.shortName + ", " : std::string("    ");
  left += std::string("--") + row.name;
  if (*row.valueName) left += std::string(" ") + row.valueName;
  return left;
}

void PrintHelp(std::ostream& out) {
  out << kUsageLine << "\n";
  for (const char* line : kAbout) out << line << "\n";
  out << "\n" << kOptionsTitle << "\n";
  std::size_t width = 0;
  // Counted in bytes, which equals columns only while the left texts are plain ASCII, as they are
  // now; an accented value name would shift its line.
  for (const OptionRow& row : Options()) width = std::max(width, LeftColumn(row).size());
  // Two blanks before the left column and two after it. The widest left text now is "--sheet
  // FICHIER.pdf N a b" with 25 characters, so descriptions start after 29 and have 51 to wrap in.
  const std::size_t indent = 2 + width + 2;
  for (const OptionRow& row : Options()) {
    const std::string left = LeftColumn(row);
    const std::vector<std::string> lines = Wrapped(row.description, kHelpColumns - indent);
    // The left text is printed with the first line of the description, so a row with an empty
    // description would not show at all.
    for (std::size_t k = 0; k < lines.size(); ++k) {
      if (k == 0) out << "  " << left << std::string(width - left.size() + 2, ' ');
      else out << std::string(indent, ' ');
      out << lines[k] << "\n";
    }
  }
  out << "\n";
  for (const std::string& line : Wrapped(kQtOptionsText, kHelpColumns)) out << line << "\n";
}

// "-1", "-2,5", "-0.5": a number given as a word, not an option.
bool IsNegativeNumber(const std::string& word) {
  // The cast is needed because isdigit is undefined for negative char values, which bytes of
  // accented letters can be.
  return word.size() >= 2 && word[0] == '-' && (std::isdigit(static_cast<unsigned char>(word[1])) ||
                                                 ((word[1] == '.' || word[1] == ',') && word.size() >= 3 &&
                                                  std::isdigit(static_cast<unsigned char>(word[2]))));
}

// A lone "-" is too short to count as an option and passes as a word.
bool LooksLikeOption(const std::string& word) { return word.size() >= 2 && word[0] == '-' && !IsNegativeNumber(word); }

// A short name must be asked for with exactly one letter: rows without one hold "", which an empty
// name would match.
const OptionRow* FindOption(const std::string& name, bool isShort) {
  for (const OptionRow& row : Options()) {
    if (isShort ? name == row.shortName : name == row.name) return &row;
  }
  return nullptr;
}

// The row pointers lead into the table of Options() and are not owned. Repeated options are all
// kept.
struct ParsedLine {
  std::vector<std::pair<const OptionRow*, std::string>> given;  // in order, with their values
  std::vector<std::string> words;
};

// The options and words of the line, or the status after a fault has been told.
std::optional<int> Parse(const std::vector<std::string>& arguments, std::ostream& err, ParsedLine& line) {
  bool onlyWords = false;
  // Argument 0 is the program's name.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    // After "--" even "--table" is a plain word. Negative numbers are words at any place, so that
    // a command can judge them itself.
    if (onlyWords || !LooksLikeOption(arg)) {
      line.words.push_back(arg);
      continue;
    }
    if (arg == "--") {
      onlyWords = true;
      continue;
    }
    const int qtLength = QtOptionLength(arguments, i);
    // A Qt option that takes a value came last on the line.
    if (qtLength < 0) {
      const std::string name = arg.substr(0, arg.find('='));
      return Refuse(err, kWrongLine + std::string("l'option ") + Quoted(name) + kNeedsValue);
    }
    if (qtLength > 0) {
      // One less than the length, as the loop itself steps on by one: for "-style fusion" i moves
      // to "fusion" and the loop goes past it.
      i += static_cast<std::size_t>(qtLength - 1);
      continue;
    }
    const bool isLong = arg.compare(0, 2, "--") == 0;
    const std::size_t equals = arg.find('=');
    const std::string spelled = arg.substr(0, equals);  // as typed, dashes included
    const std::string name = spelled.substr(isLong ? 2 : 1);
    // A single dash takes one letter only: "-h" and "--help" are found, "-help" and "--h" are
    // refused as unknown.
    const OptionRow* row = (isLong || name.size() == 1) ? FindOption(name, !isLong) : nullptr;
    if (!row) return Refuse(err, kUnknownOption + Quoted(spelled));
    std::string value;
    if (*row->valueName) {
      // "--cut=3/8" and "--cut 3/8" give the same value. After "=" anything is taken, even
      // nothing, so a value that looks like an option has to be written this way:
      // "--export=-x.stl".
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < arguments.size() && (!LooksLikeOption(arguments[i + 1]) || arguments[i + 1] == "-")) {
        // Moves past the value as well, so that it is not read again as a word. "--allowance -2"
        // takes "-2", while "--export --dual" is refused for want of a value.
        value = arguments[++i];
      } else {
        return Refuse(err, kWrongLine + std::string("l'option ") + Quoted(spelled) + kNeedsValue);
      }
    } else if (equals != std::string::npos) {
      return Refuse(err, kWrongLine + std::string("l'option ") + Quoted(spelled) + kTakesNoValue);
    }
    line.given.emplace_back(row, value);
  }
  return std::nullopt;
}

std::string Dashed(const OptionRow& row) { return std::string("--") + row.name; }

// Help, version and the commands print on out: a write that failed is a failure.
int Ended(std::ostream& out, std::ostream& err, int status) {
  // Without the flush a full disk could go unnoticed, since the text may still be in the stream's
  // buffer when its state is tested. A failed write replaces the status given.
  out.flush();
  if (!out) return command_messages::FailCommand(err, kOutputFailed);
  return status;
}

}  // namespace

// Gives the number of arguments a Qt option takes up: 2 for "-style fusion", 1 for "-style=fusion"
// or "-reverse", 0 for what is not a Qt option, and -1 when the value is missing. The index must
// lie within the arguments.
int QtOptionLength(const std::vector<std::string>& arguments, std::size_t i) {
  const std::string& arg = arguments[i];
  if (arg.size() < 2 || arg[0] != '-') return 0;
  const std::string bare = arg.substr(arg.compare(0, 2, "--") == 0 ? 2 : 1);
  const std::size_t equals = bare.find('=');
  const std::string name = bare.substr(0, equals);
  for (const QtOptionRow& row : kQtOptions) {
    if (name != row.name) continue;
    // "-reverse=1" gives 0, so the parser goes on to its own table and refuses it as unknown.
    if (!row.withValue) return equals == std::string::npos ? 1 : 0;
    if (equals != std::string::npos) return 1;
    // The next argument counts as the value whatever it looks like, even with a dash.
    return i + 1 < arguments.size() ? 2 : -1;
  }
  return 0;
}

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

// A returned status means the run is over; no value means that the window should open. The window
// options may be null and are touched only in that second case.
std::optional<int> RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                                  WindowOptions* window) {
  ParsedLine line;
  if (const std::optional<int> refused = Parse(arguments, err, line)) return refused;

  const OptionRow* command = nullptr;
  const OptionRow* alone = nullptr;  // help or version
  const OptionRow* windowOption = nullptr;
  CommandArgs args;
  // Only two different commands are refused inside this loop; the other combinations are judged
  // once everything is gathered.
  for (const auto& [row, value] : line.given) {
    switch (row->kind) {
      case OptionKind::Help:
      case OptionKind::Version:
        // The first one stays, so with "--help --version" the second is the intruder and the
        // message names --help. "--help" given twice passes.
        if (!alone) alone = row;
        break;
      case OptionKind::Window:
        windowOption = row;
        break;
      case OptionKind::Command:
        // Rows are compared by address: the same command twice is accepted and the later value
        // wins, while two different ones are refused.
        if (command && command != row) return Refuse(err, kTwoCommands);
        command = row;
        args.command = row->name;
        args.commandValue = value;
        break;
      case OptionKind::Modifier:
        // A modifier given twice keeps its last value: "--radius 2 --radius 3" leaves 3.
        if (*row->valueName) args.values[row->name] = value;
        else args.flags.insert(row->name);
        break;
    }
  }
  for (const std::string& word : line.words) args.words.push_back(word);

  if (alone) {
    // Help and version stand alone: anything else on the line is a mistake to be told.
    if (!line.words.empty()) return Refuse(err, kUnexpectedWord + Quoted(line.words.front()));
    for (const auto& [row, value] : line.given) {
      // This also catches a command, a modifier or a window option next to help or version.
      if (row != alone) return Refuse(err, "l'option " + Quoted(Dashed(*alone)) + kAlone);
    }
    if (alone->kind == OptionKind::Help) PrintHelp(out);
    else out << kVersionText << "\n";
    return Ended(out, err, kExitDone);
  }
  if (command) {
    if (windowOption) return Refuse(err, "l'option " + Quoted(Dashed(*windowOption)) + kNotWithCommand);
    // The command receives all words and modifiers unjudged, and its status is returned unless the
    // output failed.
    return Ended(out, err, command->run(args, out, err));
  }
  // No command was given, so words such as "5 2 0" have nothing to go to.
  if (!args.words.empty()) return Refuse(err, kUnexpectedWord + Quoted(args.words.front()));
  for (const auto& [row, value] : line.given) {
    if (row->kind == OptionKind::Modifier) return Refuse(err, "l'option " + Quoted(Dashed(*row)) + kWithACommand);
  }
  // Only ever sets the flag, so a caller's earlier true is kept.
  if (window && windowOption && std::string(windowOption->name) == "reset") window->reset = true;
  return std::nullopt;
}

std::vector<OptionHelpLine> OptionHelpLines() {
  std::vector<OptionHelpLine> lines;
  for (const OptionRow& row : Options()) {
    std::string left = LeftColumn(row);
    // Takes off the four blanks that stand in for a missing short name: "    --cut F" becomes
    // "--cut F".
    left.erase(0, left.find_first_not_of(' '));
    lines.push_back({left, row.description, row.kind == OptionKind::Command, row.kind == OptionKind::Modifier});
  }
  return lines;
}
