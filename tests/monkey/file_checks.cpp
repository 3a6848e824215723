// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_checks.h"

#include <array>
#include <cmath>
#include <map>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

// Four bytes, lowest first, as BMP and binary STL store their counts. Each goes through unsigned
// char, since a plain char of 0x80 or more could widen to a negative value and spoil the upper
// bits. Reads at to at + 3 without a bounds check, so the caller tests the length beforehand.
std::uint32_t U32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// A text shorter than the prefix compares unequal, so no length test is needed here. EndsWith does
// need one, because its subtraction would wrap.
bool StartsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }
bool EndsWith(const std::string& s, const std::string& p) {
  return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

// A coordinate as the scene file writes it: an optional minus, digits, a point, three digits.
std::optional<double> SceneNumber(const std::string& text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  const std::size_t digitsFrom = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  // Refuses a number with no digit before the point, such as ".500".
  if (i == digitsFrom || i >= text.size() || text[i] != '.') return std::nullopt;
  ++i;
  for (int k = 0; k < 3; ++k, ++i)
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  // Nothing may follow the third decimal: "-0.500" ends exactly here, while "1.2345" or an
  // exponent is refused.
  if (i != text.size()) return std::nullopt;
  return std::strtod(text.c_str(), nullptr);
}

// Gives at least one part: an empty text yields one empty string, and two separators in a row
// yield an empty part between them. The separator must not be empty, or the search would stay at
// the same place for ever.
std::vector<std::string> Split(const std::string& text, const std::string& by) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(by, from);
    if (at == std::string::npos) {
      parts.push_back(text.substr(from));
      return parts;
    }
    parts.push_back(text.substr(from, at - from));
    from = at + by.size();
  }
}

// Callers count lines from 0, the message from 1.
std::string Where(std::size_t line) { return " (line " + std::to_string(line + 1) + ")"; }

}  // namespace

// Takes N, a and b out of a file name: "Dôme_5-3-1_Dual" gives 5, 3, 1 and Dual set. strtol leaves
// end at the first character it did not use, so end == p means that no number stood there. Apart
// from "_Dual", whatever follows b is ignored.
std::optional<DomeName> ReadDomeName(const std::string& fileName) {
  const std::string prefix = "Dôme_";
  if (!StartsWith(fileName, prefix)) return std::nullopt;
  DomeName name;
  const char* p = fileName.c_str() + prefix.size();
  char* end = nullptr;
  name.N = static_cast<int>(std::strtol(p, &end, 10));
  if (end == p || *end != '-') return std::nullopt;
  p = end + 1;
  name.A = static_cast<int>(std::strtol(p, &end, 10));
  if (end == p || *end != '-') return std::nullopt;
  p = end + 1;
  name.B = static_cast<int>(std::strtol(p, &end, 10));
  if (end == p) return std::nullopt;
  name.Dual = StartsWith(end, "_Dual");
  return name;
}

// Like the other checks below, returns nothing when the file passes and otherwise a text naming
// the first problem met. With no expected size, just the file's own consistency is tested.
std::optional<std::string> BmpProblem(const std::string& b, std::optional<PictureSize> expected) {
  // 14 bytes of file header and 40 of the smallest info header accepted; every fixed offset read
  // below lies within them.
  if (b.size() < 54) return "shorter than the two headers";
  if (b[0] != 'B' || b[1] != 'M') return "no BM signature";
  if (U32(b, 2) != b.size()) return "size field " + std::to_string(U32(b, 2)) + " for a file of " + std::to_string(b.size());
  const std::uint32_t offset = U32(b, 10), header = U32(b, 14);
  if (header != 40 && header != 52 && header != 56 && header != 108 && header != 124) return "unknown info header";
  // Signed, because a BMP with its rows stored top down has a negative height.
  const auto width = static_cast<std::int32_t>(U32(b, 18)), height = static_cast<std::int32_t>(U32(b, 22));
  const std::uint16_t planes = U16(b, 26), bits = U16(b, 28);
  const std::uint32_t compression = U32(b, 30);
  if (width <= 0 || height == 0) return "empty picture";
  if (planes != 1) return "planes not 1";
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return "odd bit depth";
  if (compression != 0 && compression != 3) return "compressed";
  // Rows are padded to whole groups of four bytes: 10 pixels of 24 bits are 240 bits, and 271 / 32
  // * 4 gives 32 bytes. In 64 bits the product with the row count cannot wrap, even for the
  // largest sizes the header can hold.
  const std::uint64_t row = (static_cast<std::uint64_t>(bits) * static_cast<std::uint64_t>(width) + 31) / 32 * 4;
  // Widened before abs, since the lowest 32-bit value has no positive counterpart in 32 bits.
  const std::uint64_t rows = static_cast<std::uint64_t>(std::abs(static_cast<long long>(height)));
  if (offset < 14 + header || offset + row * rows > b.size()) return "pixel rows cut short";
  if (expected && (width != expected->Width || static_cast<int>(rows) != expected->Height))
    return "picture of " + std::to_string(width) + "×" + std::to_string(rows) + " instead of " +
           std::to_string(expected->Width) + "×" + std::to_string(expected->Height);
  return std::nullopt;
}

// Works from the outside in: name, line ends, header and trailer, number of polygons, each
// polygon's corners, then the geometry as a whole. The expected counts come from the name alone,
// so a scene that is well formed but belongs to another dome is caught too.
std::optional<std::string> SceneProblem(const std::string& fileName, const std::string& bytes) {
  const auto dome = ReadDomeName(fileName);
  // The range also keeps 6 − N, a divisor below, above zero.
  if (!dome || dome->N < 3 || dome->N > 5) return "not a name of the program";
  if (!EndsWith(bytes, "\r\n")) return "the last line has no CR LF";
  // The final CR LF is cut off first; otherwise Split would add an empty line after the trailer.
  std::vector<std::string> lines = Split(bytes.substr(0, bytes.size() - 2), "\r\n");
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find_first_of("\r\n") != std::string::npos) return "a lone CR or LF" + Where(i);
  if (lines.size() < 3) return "fewer than three lines";
  if (lines.front() != "Graphics3D[{EdgeForm[GrayLevel[0]], EdgeForm[AbsoluteThickness[1.]], {") return "no header";
  if (!StartsWith(lines.back(), "{LightSources -> {") || !EndsWith(lines.back(), "Boxed -> False}]"))
    return "no trailer";

  // Lines for the dome of N, a, b. Step 6 writes the six triangles around each lattice
  // point of a face that is no corner, P − 3 of them (P = (T + 3g + 2) / 2), so a small
  // triangle once for each such corner it has; for a = 1, b = 0 the F0 faces themselves.
  // The dual has one N-gon per vertex of the polyhedron and one hexagon per such lattice
  // point; a point on an edge of two faces gives its hexagon twice.
  const int n = dome->N, a = dome->A, b = dome->B;
  // Euclid's algorithm: g ends as the greatest common divisor of a and b, and stays a when b is 0.
  long g = a;
  for (long x = b; x != 0;) {
    const long r = g % x;
    g = x;
    x = r;
  }
  // N = 3, 4, 5 gives 4, 8, 20 faces and 4, 6, 12 vertices. For N = 5, a = 3, b = 1: T = 13, g = 1
  // and P = 9, so the dome has 20 · 6 · 6 = 720 lines and its dual 12 + 20 · 6 = 132.
  const long f0 = 4 * n / (6 - n), v0 = 12 / (6 - n), t = long(a) * a + long(a) * b + long(b) * b;
  const long points = (t + 3 * g + 2) / 2;
  const long faces = dome->Dual ? v0 + f0 * (points - 3) : (t == 1 ? f0 : f0 * 6 * (points - 3));
  const std::size_t polygons = lines.size() - 2;
  if (static_cast<long>(polygons) != faces)
    return std::to_string(polygons) + " faces instead of " + std::to_string(faces);
  std::vector<std::array<double, 3>> centres;

  double nearest = 1e9, farthest = 0;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    const bool last = i + 2 == lines.size();
    // The last polygon also closes the lists that the header opened, so its ending differs.
    const std::string ending = last ? "}}]}}, " : "}}], ";
    if (!StartsWith(line, "Polygon[{{") || !EndsWith(line, ending)) return "not a polygon line" + Where(i);
    // 10 is the length of "Polygon[{{". That opening holds no closing brace, so it cannot overlap
    // the ending and the length cannot wrap.
    const std::string inner = line.substr(10, line.size() - 10 - ending.size());
    const std::vector<std::string> corners = Split(inner, "}, {");
    const std::size_t wanted = !dome->Dual ? 3 : (static_cast<long>(i) <= v0 ? std::size_t(n) : 6);
    if (corners.size() != wanted)
      return std::to_string(corners.size()) + " corners instead of " + std::to_string(wanted) + Where(i);
    std::array<double, 3> centre{};
    for (const std::string& corner : corners) {
      const std::vector<std::string> xyz = Split(corner, ", ");
      if (xyz.size() != 3) return "a corner without three coordinates" + Where(i);
      double r2 = 0;
      for (std::size_t k = 0; k < 3; ++k) {
        const auto v = SceneNumber(xyz[k]);
        if (!v) return "a coordinate «" + xyz[k] + "»" + Where(i);
        r2 += *v * *v;
        centre[k] += *v / static_cast<double>(corners.size());
      }
      nearest = std::min(nearest, std::sqrt(r2));
      farthest = std::max(farthest, std::sqrt(r2));
    }
    centres.push_back(centre);
  }
  // Every corner of a geodesic dome lies on its sphere; three decimals move it by under 0.001.
  if (!dome->Dual && farthest - nearest > 0.005) return "triangle corners off the sphere";
  // Without its repeats the dome has F0·T triangles, and its dual one face per vertex of
  // the dome: F0·T/2 + 2 by Euler's formula (E = 3F/2). Copies have the same centre.
  {
    // Centres are sorted into cubes of side 0.01, so each is compared with its near neighbours
    // instead of with all the others. The side must stay larger than the 0.002 within which two
    // centres count as one, or a copy could lie beyond the adjoining cubes.
    const double cell = 0.01;
    std::map<std::array<long, 3>, std::vector<std::size_t>> grid;
    long distinct = 0;
    for (std::size_t i = 0; i < centres.size(); ++i) {
      std::array<long, 3> key{};
      for (int k = 0; k < 3; ++k) key[k] = std::lround(std::floor(centres[i][k] / cell));
      bool copy = false;
      // Copies may fall on either side of a cube's border: 0.0999 goes to cube 9 and 0.1001 to
      // cube 10. Hence the 27 cubes around the key are searched.
      for (long dx = -1; dx <= 1 && !copy; ++dx)
        for (long dy = -1; dy <= 1 && !copy; ++dy)
          for (long dz = -1; dz <= 1 && !copy; ++dz) {
            auto it = grid.find({key[0] + dx, key[1] + dy, key[2] + dz});
            if (it == grid.end()) continue;
            for (std::size_t j : it->second) {
              double d2 = 0;
              for (int k = 0; k < 3; ++k) d2 += (centres[i][k] - centres[j][k]) * (centres[i][k] - centres[j][k]);
              if (d2 < 0.002 * 0.002) copy = true;
            }
          }
      if (!copy) ++distinct;
      grid[key].push_back(i);
    }
    const long wanted = dome->Dual ? f0 * t / 2 + 2 : f0 * t;
    if (distinct != wanted)
      return std::to_string(distinct) + " distinct faces instead of " + std::to_string(wanted);
  }
  return std::nullopt;
}

// Decodes the two string arguments of the call and compares them with the file's name and the
// scene's bytes, so an error in the escaping shows as a difference.
std::optional<std::string> CompanionProblem(const std::string& fileName, const std::string& bytes,
                                            const std::string& sceneBytes) {
  for (unsigned char c : bytes)
    if (c >= 0x80) return "a byte beyond ASCII";
  // Comment lines, then the one call.
  const std::string call = "OrbeloSceneFile(\"";
  const std::size_t at = bytes.find(call);
  if (at == std::string::npos) return "no call";
  for (const std::string& line : Split(bytes.substr(0, at), "\r\n"))
    if (!line.empty() && !StartsWith(line, "//")) return "something before the call";
  // Its two strings read as a script reads them: escapes, and a backslash at a line's end
  // that joins the next line.
  std::size_t i = at + call.size();
  auto readString = [&](std::string& out) -> bool {
    std::u16string units;
    while (i < bytes.size() && bytes[i] != '"') {
      if (bytes[i] != '\\') {
        units += static_cast<char16_t>(bytes[i++]);
        continue;
      }
      if (i + 1 >= bytes.size()) return false;
      const char e = bytes[i + 1];
      // Steps over the backslash and its letter together, so the cases below find i at what
      // follows the escape.
      i += 2;
      if (e == 'r') units += u'\r';
      else if (e == 'n') units += u'\n';
      else if (e == 't') units += u'\t';
      else if (e == '\\' || e == '"' || e == '\'') units += static_cast<char16_t>(e);
      else if (e == '\r' && i < bytes.size() && bytes[i] == '\n') ++i;
      else if (e == '\n') continue;
      else if (e == 'u' && i + 4 <= bytes.size()) {
        units += static_cast<char16_t>(std::stoul(bytes.substr(i, 4), nullptr, 16));
        i += 4;
      } else {
        // Any other escape makes the whole string fail.
        return false;
      }
    }
    if (i >= bytes.size()) return false;
    ++i;  // the closing quote
    out.clear();
    for (std::size_t k = 0; k < units.size(); ++k) {
      unsigned code = units[k];
      if (code >= 0xd800 && code < 0xdc00 && k + 1 < units.size())
        code = 0x10000 + ((code - 0xd800) << 10) + (units[++k] - 0xdc00);
      if (code < 0x80) {
        out += static_cast<char>(code);
      } else if (code < 0x800) {
        // Two bytes of UTF-8: ô, 0xf4, becomes 0xc3 0xb4.
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
      } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
      } else {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
      }
    }
    return true;
  };
  std::string name, text;
  if (!readString(name)) return "the name is not a whole string";
  // The call carries the file's name without its last three characters.
  if (name != fileName.substr(0, fileName.size() - 3)) return "the call names " + name;
  if (bytes.compare(i, 2, ", ") != 0) return "no second argument";
  i += 2;
  ++i;  // its opening quote
  // If the bytes end here, bytes[i - 1] is the string's closing null, so the test fails before
  // readString starts past the end.
  if (bytes[i - 1] != '"' || !readString(text)) return "the text is not a whole string";
  if (bytes.compare(i, 2, ");") != 0) return "the call is not closed";
  if (text != sceneBytes) return "its text is not the scene file's";
  return std::nullopt;
}

// Looks at the end alone, which is enough to notice a page cut short; white space after the
// closing tag is allowed.
std::optional<std::string> PageProblem(const std::string& bytes) {
  std::string tail = bytes;
  while (!tail.empty() && std::isspace(static_cast<unsigned char>(tail.back()))) tail.pop_back();
  if (!EndsWith(tail, "</html>") && !EndsWith(tail, "</HTML>")) return "the page stops before its end";
  return std::nullopt;
}

// The ending of the name chooses the format; a name with none of the three endings passes
// unchecked.
std::optional<std::string> MeshProblem(const std::string& fileName, const std::string& bytes) {
  if (EndsWith(fileName, ".stl")) {
    if (bytes.size() < 84) return "shorter than its header";
    const std::uint64_t count = U32(bytes, 80);
    // 80 bytes of header and 4 of count, then 50 per triangle: twelve 4-byte floats and a 2-byte
    // attribute. 80 triangles thus need exactly 4084 bytes.
    if (84 + 50 * count != bytes.size()) return "size does not hold " + std::to_string(count) + " triangles";
    return std::nullopt;
  }
  std::istringstream in(bytes);
  if (EndsWith(fileName, ".off")) {
    std::string word;
    long points = 0, faces = 0, edges = 0;
    if (!(in >> word) || word != "OFF" || !(in >> points >> faces >> edges) || points <= 0 || faces <= 0)
      return "no OFF counts";
    double x = 0;
    for (long i = 0; i < 3 * points; ++i)
      if (!(in >> x) || !std::isfinite(x)) return "a point is missing";
    for (long f = 0; f < faces; ++f) {
      long k = 0, index = 0;
      if (!(in >> k) || k < 3) return "a face is missing";
      // OFF counts its points from 0, so an index equal to points is already outside.
      for (long j = 0; j < k; ++j)
        if (!(in >> index) || index < 0 || index >= points) return "a face names no point";
    }
    return std::nullopt;
  }
  if (EndsWith(fileName, ".obj")) {
    std::string line;
    long points = 0, faces = 0;
    while (std::getline(in, line)) {
      // The space keeps "vn" and "vt" lines out of the count.
      if (StartsWith(line, "v ")) ++points;
      if (!StartsWith(line, "f ")) continue;
      ++faces;
      std::istringstream f(line.substr(2));
      std::string ref;
      int corners = 0;
      while (f >> ref) {
        // strtol stops at a slash, so "7/2/7" gives point 7. OBJ counts from 1, and the index is
        // held against the points read so far, so a face must come after its points.
        const long index = std::strtol(ref.c_str(), nullptr, 10);
        if (index < 1 || index > points) return "a face names a point not yet given";
        ++corners;
      }
      if (corners < 3) return "a face of fewer than three corners";
    }
    if (points == 0 || faces == 0) return "no points or no faces";
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> GifProblem(const std::string& bytes) {
  // 14 bytes are the signature of 6, the screen descriptor of 7 and the trailer; the frames
  // between are not decoded.
  if (bytes.size() < 14 || (!StartsWith(bytes, "GIF89a") && !StartsWith(bytes, "GIF87a"))) return "no GIF signature";
  if (static_cast<unsigned char>(bytes.back()) != 0x3B) return "no trailer byte";
  return std::nullopt;
}
