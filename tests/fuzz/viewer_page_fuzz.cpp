// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer page "Orbelo.htm" read line by line and rewritten so that its viewer shows
// the new scene file. The program reads no scene file; this page is the one text it reads
// back. Whatever the page holds, the rewritten page keeps every other line in order, puts
// the two parameter lines after every viewer line, and a second rewrite changes nothing.

#include <string>
#include <vector>

#include "fuzz_check.h"
#include "output/scene/viewer_page.h"

namespace {

// A folder with the characters an attribute value must not hold as they are.
const std::string kFolder = "/tmp/dossier \"vu\" & <revu>/";
const std::string kScene = "Dôme_5-3-1.g3d";
const std::string kCodeBase =
    "               <PARAM NAME=\"codeBase\" VALUE=\"/tmp/dossier &quot;vu&quot; &amp; &lt;revu&gt;/\">";
const std::string kInputFile = "               <PARAM NAME=\"INPUT_FILE\" VALUE=\"Dôme_5-3-1.g3d\">";

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string page(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = SplitLines(page);
  for (const std::string& line : lines) FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);

  const std::vector<std::string> rewritten = RewritePageLines(lines, kFolder, kScene);
  // Every line written is a line of the page or one of the two parameter lines, the lines
  // of the page keep their order, and only the two lines after a viewer line give way.
  std::size_t next = 0, pairs = 0;
  for (std::size_t i = 0; i < rewritten.size(); ++i) {
    const std::string& line = rewritten[i];
    if (line == kCodeBase && i + 1 < rewritten.size() && rewritten[i + 1] == kInputFile) {
      ++pairs;
      ++i;
      continue;
    }
    while (next < lines.size() && lines[next] != line) ++next;
    FUZZ_CHECK(next < lines.size());
    ++next;
  }
  const long kept = static_cast<long>(rewritten.size()) - 2 * static_cast<long>(pairs);
  FUZZ_CHECK(kept <= static_cast<long>(lines.size()));
  FUZZ_CHECK(static_cast<long>(lines.size()) - kept <= 2 * static_cast<long>(pairs));

  // The page as written reads back as the same lines, and rewriting it again changes nothing.
  const std::vector<std::string> readBack = SplitLines(Joined(rewritten));
  FUZZ_CHECK(readBack == rewritten);
  FUZZ_CHECK(RewritePageLines(readBack, kFolder, kScene) == rewritten);
  return 0;
}
