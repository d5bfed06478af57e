#pragma once
// The Japanese input normaliser: brings a line of Shift-JIS text into the one form the analyser's
// dictionary and grammar tables know. The pipeline runs CollapseSpaces, FixKatakanaLookalikes and
// WidenText in this order; the analyser uses NarrowText for Latin words the dictionary lacks.
//
// Texts end at the end of the view or at a NUL. A lead byte (0x81-0x9F, 0xE0-0xFC) starts a
// two-byte character; a lead byte without a valid trail byte (end of text, or a byte below 0x40
// or 0x7F) is dropped. Control characters (TAB among them) never reach the analysis, whose
// morpheme file separates its fields by TAB: CollapseSpaces reads them as spaces and WidenText
// drops any that are left.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace karavel::engine {

class Normaliser {
 public:
  Normaliser();

  // Reduces runs of spaces (one-byte or full-width) to their first space, kept only where a
  // Latin letter (either width) stands directly before or after it.
  std::string CollapseSpaces(std::string_view source) const;
  // Resolves ヘベペ/へべぺ, 一 and 力 by their neighbours: between two plain katakana the
  // katakana form, between two other characters the other form; ASCII and the half-width
  // punctuation 0xA1-0xA5 become full width on the way.
  std::string FixKatakanaLookalikes(std::string_view source) const;
  // ASCII and half-width katakana to full width; a half-width letter with a following voiced or
  // semi-voiced mark becomes the one voiced letter.
  std::string WidenText(std::string_view source) const;
  // Full-width ASCII forms (and the full-width space) back to ASCII.
  std::string NarrowText(std::string_view source) const;

  // One byte to full width: the two bytes and 2, or the byte itself and 1.
  int WidenAsciiChar(unsigned char byte, std::string& out) const;
  // A half-width katakana byte (0xA6-0xDF) and the byte after it (0 when none) to the full-width
  // letter; true when the second byte, a voiced or semi-voiced mark, was absorbed.
  bool WidenKatakanaPair(unsigned char byte, unsigned char next, std::string& out) const;
  // A two-byte full-width form to its ASCII byte.
  std::optional<char> NarrowChar(std::uint16_t code) const;
  static bool IsPlainKatakana(std::uint16_t code);
  // Katakana form and other form of a look-alike character.
  static std::optional<std::pair<std::uint16_t, std::uint16_t>> LookalikeForms(std::uint16_t code);

 private:
  std::array<std::uint16_t, 0x5F> wideAscii_{};  // 0x20-0x7E
  std::array<std::uint16_t, 5> widePunctuation_{};  // 0xA1-0xA5
  std::array<std::uint16_t, 0x3A> wideKatakana_{};  // 0xA6-0xDF
  std::array<std::uint16_t, 0x3A> voiced_{};       // 0 where the letter takes no voiced mark
  std::array<std::uint16_t, 0x3A> semiVoiced_{};
};

}  // namespace karavel::engine
