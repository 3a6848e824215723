// SPDX-License-Identifier: GPL-3.0-or-later
// Every source file of the tree says its licence in its first lines, in the form that
// licence checkers read (SPDX), so that a file taken out of the tree still carries it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kLine = "SPDX-License-Identifier: GPL-3.0-or-later";

bool IsSource(const fs::path& path) {
  const std::string name = path.filename().string(), ext = path.extension().string();
  return ext == ".cpp" || ext == ".h" || ext == ".js" || ext == ".sh" || name == "CMakeLists.txt" ||
         name == "build.sh" || (name.size() >= 7 && name.compare(name.size() - 7, 7, ".inc.in") == 0);
}

TEST(Licence, EverySourceFileNamesItsLicenceInItsFirstLines) {
  const fs::path root = ORBELO_SOURCE_DIR;
  std::vector<std::string> without;
  int seen = 0;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name.rfind(".", 0) == 0 || name.rfind("build", 0) == 0 || name == "node_modules" ||
                               name == "corpus")) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || !IsSource(it->path())) continue;
    ++seen;
    std::ifstream in(it->path(), std::ios::binary);
    std::string head, line;
    for (int k = 0; k < 3 && std::getline(in, line); ++k) head += line + "\n";
    if (head.find(kLine) == std::string::npos) without.push_back(fs::relative(it->path(), root).generic_string());
  }
  EXPECT_GT(seen, 100) << "the tree was found";
  std::ostringstream list;
  for (const std::string& file : without) list << "\n  " << file;
  EXPECT_TRUE(without.empty()) << without.size() << " files without «" << kLine << "»:" << list.str();
}

}  // namespace
