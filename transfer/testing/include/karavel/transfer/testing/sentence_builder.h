#pragma once
// Test sentences for the transfer, written as a readable description and turned into the two
// inputs of the real intake: the MORPH.TMP text and the parser's buffer.
//
// Description, one item a line (UTF-8; Japanese becomes Shift-JIS, Chinese becomes QX code):
//
//   # S-ID:1                         header line, passed on as it stands
//   * 1D <係:ニ格><NI99>              phrase line, exactly as the parser writes it
//     駅 = 6.1 车站 N 1 11000        word of the phrase above (indented): surface, base form ("="
//                                    for the surface), codes "group.subgroup[.type.form]", then
//                                    optionally Chinese, class code, code, semantic codes
//                                    ("-" for an empty field)
//     D 站 N 2                       a further translation of the word above
//   / 1D2 default$1+V$0:1            frame line, as the parser writes it
//   E                                end of the sentence (several sentences may follow)
//
// Blank lines and lines starting with "//" are skipped.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "karavel/transfer/records.h"

namespace karavel::transfer::testing {

// QX code of a UTF-8 Chinese text; throws std::invalid_argument when it has none.
std::string Qx(std::string_view utf8);
// UTF-8 of a QX text (single bytes pass as they are).
std::string Utf8(std::string_view qx);

struct BuiltParse {
  std::string morph;  // MORPH.TMP, ending with "E\n"
  std::string parse;  // the parse buffer text
};

// Throws std::invalid_argument, naming the line, for a description it cannot read.
BuiltParse BuildParse(std::string_view description);

// The relation list as "head<dependent:label" texts, in list order.
std::vector<std::string> Relations(const JcSentence& s);
// The Chinese relation agenda the same way.
std::vector<std::string> Agenda(const JcSentence& s);

// A folder of its own holding MORPH.TMP (and the place of CHNGEN.TMP); removed at the end.
class ParseFiles {
 public:
  explicit ParseFiles(std::string_view description);
  // MORPH.TMP and the parse buffer as they stand (the parser's own output, say).
  explicit ParseFiles(BuiltParse built);
  ~ParseFiles();
  ParseFiles(const ParseFiles&) = delete;
  ParseFiles& operator=(const ParseFiles&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path morph_path() const { return folder_ / "MORPH.TMP"; }
  std::filesystem::path chngen_path() const { return folder_ / "CHNGEN.TMP"; }
  const std::string& parse() const { return parse_; }

 private:
  std::filesystem::path folder_;
  std::string parse_;
};

// A work area holding the first sentence of a description, read by the real intake and prepared
// for the phases.
class LoadedSentence {
 public:
  explicit LoadedSentence(std::string_view description);
  ~LoadedSentence();
  LoadedSentence(const LoadedSentence&) = delete;
  LoadedSentence& operator=(const LoadedSentence&) = delete;

  int result() const { return result_; }  // what the intake returned
  JcSentence& operator*() { return *s_; }
  JcSentence* operator->() { return s_.get(); }

 private:
  ParseFiles files_;
  std::unique_ptr<JcSentence> s_;
  int result_ = 0;
};

}  // namespace karavel::transfer::testing
