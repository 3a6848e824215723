// SPDX-License-Identifier: GPL-3.0-or-later
// The layers of the program, as the includes of its sources draw them:
//   core/      the foundation: standard C++ only, and nothing of the other folders;
//   geometry/  sees only the foundation, construction/ only geometry and the foundation;
//   below app/ (geometry, render, output, construction, tables) nothing knows the window:
//              no include of it, no Window&, no control name in a string;
//   render/ and output/ never include each other (the domes hand their files to a
//              DomeOutput of the foundation);
//   the step sequencer is included only inside app/;
//   Qt only in platform/ and main.cpp (and the build tools under resources/, which run
//   with Qt while the program is built).
// Tests and benchmarks may include whatever they test.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
  std::string File;    // the including source, from the source root: "render/dome.cpp"
  std::string Header;  // as written between the quotes or brackets
  bool Angled = false;
};

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The folder of a source, "" for a file at the root (main.cpp).
std::string FolderOf(const std::string& file) {
  const std::size_t slash = file.find('/');
  return slash == std::string::npos ? "" : file.substr(0, slash);
}

// The folder a quoted include names: "output/scene_file.h" → "output".
std::string FolderNamed(const Include& inc) { return inc.Angled ? "" : FolderOf(inc.Header); }

bool IsQt(const Include& inc) {
  return inc.Angled && (StartsWith(inc.Header, "Q") || StartsWith(inc.Header, "qt"));
}

bool IsStandard(const Include& inc) {
  static const std::set<std::string> kStandard = {
      "algorithm", "any", "array", "atomic", "barrier", "bit", "bitset", "cassert", "cctype", "cerrno",
      "cfenv", "cfloat", "charconv", "chrono", "cinttypes", "climits", "clocale", "cmath", "compare",
      "complex", "concepts", "condition_variable", "coroutine", "csetjmp", "csignal", "cstdarg", "cstddef",
      "cstdint", "cstdio", "cstdlib", "cstring", "ctime", "cuchar", "cwchar", "cwctype", "deque",
      "exception", "execution", "filesystem", "format", "forward_list", "fstream", "functional", "future",
      "initializer_list", "iomanip", "ios", "iosfwd", "iostream", "istream", "iterator", "latch", "limits",
      "list", "locale", "map", "memory", "memory_resource", "mutex", "new", "numbers", "numeric",
      "optional", "ostream", "queue", "random", "ranges", "ratio", "regex", "scoped_allocator",
      "semaphore", "set", "shared_mutex", "source_location", "span", "sstream", "stack", "stdexcept",
      "stop_token", "streambuf", "string", "string_view", "syncstream", "system_error", "thread", "tuple",
      "type_traits", "typeindex", "typeinfo", "unordered_map", "unordered_set", "utility", "valarray",
      "variant", "vector", "version"};
  return inc.Angled && kStandard.count(inc.Header) != 0;
}

bool IsPosixFiles(const Include& inc) {
  return inc.Angled && (inc.Header == "fcntl.h" || inc.Header == "unistd.h" || inc.Header == "sys/stat.h");
}

// A rule: the sources it governs and the includes it forbids them.
struct LayerRule {
  const char* Name;
  bool (*Governs)(const std::string& file);
  bool (*Forbids)(const Include& inc);
};

void PrintTo(const LayerRule& rule, std::ostream* os) { *os << rule.Name; }

const std::set<std::string> kProgramFolders = {"core", "geometry", "construction", "render", "output", "tables",
                                               "help", "app", "platform", "resources", ""};

bool InProgram(const std::string& file) { return kProgramFolders.count(FolderOf(file)) != 0; }

// The floors that speak of domes only: they take plain records and return data.
bool BelowTheCommands(const std::string& file) {
  static const std::set<std::string> kFloors = {"geometry", "render", "output", "construction", "tables"};
  return kFloors.count(FolderOf(file)) != 0;
}

const LayerRule kRules[] = {
    {"CoreIncludesOnlyTheStandardLibraryAndItself",
     [](const std::string& f) { return FolderOf(f) == "core"; },
     [](const Include& inc) {
       // The file helper alone also calls the system's own file functions: an exclusive
       // create, a flush to the disc and a mode kept have no standard C++ form.
       if (inc.File == "core/files.cpp" && IsPosixFiles(inc)) return false;
       return inc.Angled ? !IsStandard(inc) : FolderNamed(inc) != "core";
     }},
    {"GeometrySeesOnlyTheFoundation",
     [](const std::string& f) { return FolderOf(f) == "geometry"; },
     [](const Include& inc) {
       const std::string folder = FolderNamed(inc);
       return !inc.Angled && folder != "core" && folder != "geometry";
     }},
    {"ConstructionSeesOnlyGeometryAndTheFoundation",
     [](const std::string& f) { return FolderOf(f) == "construction"; },
     [](const Include& inc) {
       const std::string folder = FolderNamed(inc);
       return !inc.Angled && folder != "core" && folder != "geometry" && folder != "construction";
     }},
    {"OnlyTheCommandsKnowTheWindow",
     BelowTheCommands,
     [](const Include& inc) { return !inc.Angled && inc.Header == "core/window.h"; }},
    {"RenderIncludesNothingOfOutput",
     [](const std::string& f) { return FolderOf(f) == "render"; },
     [](const Include& inc) { return FolderNamed(inc) == "output"; }},
    {"OutputIncludesNothingOfRender",
     [](const std::string& f) { return FolderOf(f) == "output"; },
     [](const Include& inc) { return FolderNamed(inc) == "render"; }},
    {"OnlyAppIncludesTheSequencer",
     [](const std::string& f) { return InProgram(f) && FolderOf(f) != "app"; },
     [](const Include& inc) { return !inc.Angled && inc.Header == "app/run_steps.h"; }},
    {"TheLibrariesBelowAppDoNotIncludeIt",
     [](const std::string& f) {
       const std::string folder = FolderOf(f);
       return folder == "core" || folder == "geometry" || folder == "construction" || folder == "render" || folder == "output" ||
              folder == "tables" || folder == "help";
     },
     [](const Include& inc) { return FolderNamed(inc) == "app" || FolderNamed(inc) == "platform"; }},
    {"OnlyPlatformAndMainIncludeQt",
     [](const std::string& f) {
       const std::string folder = FolderOf(f);
       return InProgram(f) && folder != "platform" && folder != "" && folder != "resources";
     },
     IsQt},
    {"TheProgramIncludesNothingOfTheTests",
     InProgram,
     [](const Include& inc) {
       const std::string folder = FolderNamed(inc);
       return folder == "tests" || folder == "support" || folder == "bench";
     }},
};

// The includes of one source text.
std::vector<Include> IncludesOf(const std::string& file, const std::string& text) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> found;
  std::istringstream lines(text);
  std::string line;
  std::smatch m;
  while (std::getline(lines, line))
    if (std::regex_search(line, m, kInclude)) found.push_back({file, m[2].str(), m[1].str() == "<"});
  return found;
}

// Every include of every source of the tree, the build folders and node_modules left out.
const std::vector<Include>& TreeIncludes() {
  static const std::vector<Include> all = [] {
    std::vector<Include> out;
    const fs::path root = ORBELO_SOURCE_DIR;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
      const std::string name = it->path().filename().string();
      if (it->is_directory() && (StartsWith(name, ".") || StartsWith(name, "build") || name == "node_modules")) {
        it.disable_recursion_pending();
        continue;
      }
      const std::string ext = it->path().extension().string();
      if (!it->is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".in")) continue;
      std::ifstream in(it->path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      const std::string file = fs::relative(it->path(), root).generic_string();
      for (Include& inc : IncludesOf(file, text.str())) out.push_back(std::move(inc));
    }
    return out;
  }();
  return all;
}

std::vector<std::string> Breaches(const LayerRule& rule, const std::vector<Include>& includes) {
  std::vector<std::string> out;
  for (const Include& inc : includes)
    if (rule.Governs(inc.File) && rule.Forbids(inc))
      out.push_back(inc.File + " includes " + (inc.Angled ? "<" + inc.Header + ">" : "\"" + inc.Header + "\""));
  return out;
}

class Layers : public ::testing::TestWithParam<LayerRule> {};

TEST_P(Layers, NoIncludeRunsAgainstTheLayers) {
  const std::vector<Include>& includes = TreeIncludes();
  // The tree was read: the foundation and the domes are there.
  ASSERT_TRUE(std::any_of(includes.begin(), includes.end(), [](const Include& i) { return i.File == "render/dome.cpp"; }));
  std::string list;
  for (const std::string& b : Breaches(GetParam(), includes)) list += "\n  " + b;
  EXPECT_TRUE(list.empty()) << GetParam().Name << ":" << list;
}

INSTANTIATE_TEST_SUITE_P(Tree, Layers, ::testing::ValuesIn(kRules),
                         [](const auto& info) { return std::string(info.param.Name); });

// The rules themselves, on arrows drawn by hand: each forbidden one is caught by exactly
// the rules named, each allowed one by none.
struct Arrow {
  const char* Line;
  const char* File;
  const char* CaughtBy;  // "" when allowed
};

const Arrow kArrows[] = {
    {"#include \"output/scene_file.h\"", "render/dome.cpp", "RenderIncludesNothingOfOutput"},
    {"#include \"render/canvas.h\"", "output/picture_files.h", "OutputIncludesNothingOfRender"},
    {"#include \"render/view.h\"", "geometry/lattice.cpp", "GeometrySeesOnlyTheFoundation"},
    {"#include \"tables/tables.h\"", "geometry/topology.cpp", "GeometrySeesOnlyTheFoundation"},
    {"#include <QString>", "core/window.h", "CoreIncludesOnlyTheStandardLibraryAndItself OnlyPlatformAndMainIncludeQt"},
    {"#include \"geometry/lattice.h\"", "core/dome_state.h", "CoreIncludesOnlyTheStandardLibraryAndItself"},
    {"#  include \"app/run_steps.h\"", "platform/form1.cpp", "OnlyAppIncludesTheSequencer"},
    {"#include <QImage>", "render/shading.cpp", "OnlyPlatformAndMainIncludeQt"},
    {"#include <QtCore/QString>", "output/scene_file.cpp", "OnlyPlatformAndMainIncludeQt"},
    {"#include \"app/requests.h\"", "render/grid.cpp", "TheLibrariesBelowAppDoNotIncludeIt"},
    {"#include \"support/fake_window.h\"", "app/menus.cpp", "TheProgramIncludesNothingOfTheTests"},
    {"#include \"render/view.h\"", "construction/construction_sheet.cpp", "ConstructionSeesOnlyGeometryAndTheFoundation"},
    {"#include \"core/window.h\"", "output/scene_file.h", "OnlyTheCommandsKnowTheWindow"},
    {"#include \"core/window.h\"", "tables/tables.h", "OnlyTheCommandsKnowTheWindow"},
    {"#include \"geometry/dome_mesh.h\"", "construction/construction_sheet.h", ""},
    {"#include \"core/window.h\"", "app/menus.h", ""},
    {"#include \"core/run_host.h\"", "render/dome.h", ""},
    {"#include \"app/run_steps.h\"", "app/requests.cpp", ""},
    {"#include \"app/run_steps.h\"", "tests/app/run_steps_test.cpp", ""},
    {"#include <QImage>", "platform/qt_canvas.cpp", ""},
    {"#include <QApplication>", "main.cpp", ""},
    {"#include \"core/dome_output.h\"", "render/dome.h", ""},
    {"#include \"geometry/lattice.h\"", "render/grid.cpp", ""},
    {"#include <vector>", "core/one_based.h", ""},
    {"// #include is written here in a comment", "render/dome.cpp", ""},
};

TEST(LayerRules, HandDrawnArrowsAreCaughtByTheirRule) {
  for (const Arrow& arrow : kArrows) {
    SCOPED_TRACE(std::string(arrow.File) + ": " + arrow.Line);
    const std::vector<Include> includes = IncludesOf(arrow.File, arrow.Line);
    std::string caught;
    for (const LayerRule& rule : kRules)
      if (!Breaches(rule, includes).empty()) caught += (caught.empty() ? "" : " ") + std::string(rule.Name);
    EXPECT_EQ(caught, arrow.CaughtBy);
  }
}

// Below the commands the code speaks of domes: no Window& and no control name of the
// window in a string ("mnuE6", "txta", "lstDensité", "csh", "pct1" ...). Comments may
// name a control; only code and its strings are read.
const std::regex kWindowWords[] = {
    std::regex(R"re((^|[^A-Za-z_0-9])Window\s*&)re"),
    std::regex(R"re("(mnu|txt|lst|cmd|pct|chk|lbl)[^"]*")re"),
    std::regex(R"re("(csh|csv)")re"),
};

// The line without a // comment (a "//" inside a string is rare enough here to ignore).
std::string CodeOf(const std::string& line) {
  const std::size_t comment = line.find("//");
  return comment == std::string::npos ? line : line.substr(0, comment);
}

bool SpeaksOfTheWindow(const std::string& line) {
  const std::string code = CodeOf(line);
  for (const std::regex& word : kWindowWords)
    if (std::regex_search(code, word)) return true;
  return false;
}

TEST(WindowWords, NoneBelowTheCommands) {
  const fs::path root = ORBELO_SOURCE_DIR;
  std::string list;
  int read = 0;
  for (const char* folder : {"geometry", "render", "output", "construction", "tables"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      ++read;
      std::ifstream in(entry.path(), std::ios::binary);
      std::string line;
      for (int n = 1; std::getline(in, line); ++n)
        if (SpeaksOfTheWindow(line))
          list += "\n  " + fs::relative(entry.path(), root).generic_string() + ":" + std::to_string(n) + ": " + line;
    }
  }
  ASSERT_GT(read, 20);  // the floors were read
  EXPECT_TRUE(list.empty()) << list;
}

TEST(WindowWords, HandWrittenLinesAreCaughtOrLeft) {
  struct Line {
    const char* Text;
    bool Caught;
  };
  const Line lines[] = {
      {"void DrawDome(DomeState& st, Window& win);", true},
      {"void Show(const Window &w) {", true},
      {"  if (win.Checked(\"mnuColor\")) return;", true},
      {"  const int value = win.Value(\"csh\");", true},
      {"  win.SetText(\"txta\", \"1\");", true},
      {"  win.SetVisible(\"pct1\", false);", true},
      {"  win.ListAdd(\"lstDensité\", row);", true},
      {"void Draw(DomeState& st, RunHost& host);", false},
      {"ConstructionWindow& construction = Open();", false},
      {"  return name + \"_construction.csv\";", false},
      {"  if (InColour(st.Drawing)) return;  // the tint of mnuColor", false},
      {"// reads csh and txta", false},
  };
  for (const Line& l : lines) {
    SCOPED_TRACE(l.Text);
    EXPECT_EQ(SpeaksOfTheWindow(l.Text), l.Caught);
  }
}

}  // namespace
