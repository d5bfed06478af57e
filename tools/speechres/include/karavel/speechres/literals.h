#pragma once
// The GB literals of the speech engine: a catalogue of UTF-8 lines
//   kName "text"   # comment
// becomes a header and a source that define each text once, in code page 936, as a GbText.
#include <string>
#include <string_view>
#include <vector>

namespace karavel::speechres {

struct Literal {
  std::string name;   // C++ identifier
  std::string utf8;   // as written in the catalogue
  std::string gb;     // code page 936 bytes
};

// Throws ManifestError (with the line) on a malformed line, a duplicate name or a text that code
// page 936 cannot hold.
std::vector<Literal> ReadLiteralCatalogue(std::string_view catalogue);

std::string LiteralHeader(const std::vector<Literal>& literals);
std::string LiteralSource(const std::vector<Literal>& literals, std::string_view header_name);

}  // namespace karavel::speechres
