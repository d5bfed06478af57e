#pragma once
// Japanese key texts of the transfer and the rules. They are written in UTF-8 in the source and
// compared with the Shift-JIS texts of the work area; Sj<"...">() converts one literal once, with
// the platform's CP932 table, and keeps it for the life of the program.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace karavel::transfer {

std::string Utf8ToShiftJis(std::string_view utf8);

template <std::size_t N>
struct Utf8Literal {
  char text[N];
  constexpr Utf8Literal(const char (&s)[N]) { std::copy_n(s, N, text); }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

template <Utf8Literal L>
const std::string& Sj() {
  static const std::string converted = Utf8ToShiftJis(L.view());
  return converted;
}

}  // namespace karavel::transfer
