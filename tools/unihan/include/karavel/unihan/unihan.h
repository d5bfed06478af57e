#pragma once
// The parts of the Unihan database (Debian's unicode-data package) that the data builders use: the
// variant fields and the frequency grades, for characters of the Basic Multilingual Plane.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace karavel {

class Unihan {
 public:
  // Reads a Unihan text file (uncompressed); every line "U+XXXX<TAB>field<TAB>values".
  void Read(const std::filesystem::path& path);

  // The code points of one field, in file order (annotations like "<kMatthews" dropped).
  const std::vector<char16_t>& Field(char16_t c, const std::string& field) const;
  // kFrequency: 1 (most frequent) to 5; 9 where the character has none.
  int Frequency(char16_t c) const;
  // Every character that has the field.
  std::vector<char16_t> CharactersWith(const std::string& field) const;

 private:
  std::map<std::string, std::map<char16_t, std::vector<char16_t>>> fields_;
  std::map<char16_t, int> frequency_;
};

bool IsHanIdeograph(char16_t c);

}  // namespace karavel
