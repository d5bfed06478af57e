// The parse-buffer text: per sentence a header line, per phrase a phrase line followed by the
// word lines of its words, the frame lines, and the end line "E".
#include <string>
#include <string_view>
#include <vector>

#include "analysis.h"
#include "karavel/morvandel/jpn_parse.h"
#include "karavel/morvandel/parser.h"
#include "karavel/platform/codepage.h"

namespace karavel::morvandel {
namespace {

std::string ShiftJis(std::string_view utf8) { return FromUtf16(CodePage::ShiftJis, Utf8ToUtf16(utf8)); }

// "* <governor><type> <tags>" with the value tag last. Tags that would make the line too long are
// left out; the dependency tag and the value tag always fit, being short.
std::string PhraseLine(const Phrase& p) {
  std::string line = "* " + (p.governor < 0 ? std::string("-1") : std::to_string(p.governor)) + p.type + " ";
  std::string value = ShiftJis(p.value);
  auto room = [&](std::size_t more) { return line.size() + more + value.size() + 1 <= kMaxParseLineBytes; };
  std::string relation = ShiftJis(p.relation);
  if (room(relation.size())) line += relation;
  for (const std::string& tag : p.features) {
    std::string sjis = ShiftJis(tag);
    if (room(sjis.size())) line += sjis;
  }
  return line + value + "\n";
}

std::string SentenceText(const Sentence& s, int number) {
  std::string text = "# S-ID:" + std::to_string(number) + "\n";
  for (const Phrase& p : s.phrases) {
    text += PhraseLine(p);
    for (int i = p.first; i <= p.last; ++i) text += "! " + std::to_string(s.words[i].offset) + "\n";
  }
  for (std::size_t n = 0; n < s.phrases.size(); ++n) {
    if (s.phrases[n].frame != 0) text += "/ " + std::to_string(n) + "D" + s.phrases[n].frame + "\n";
  }
  return text + "E\n";
}

// Words, phrases and the nodes that join phrases into a tree must stay below the node limit.
bool FitsNodeLimit(const Sentence& s) {
  std::size_t phrases = s.phrases.size();
  std::size_t nodes = s.words.size() + phrases + (phrases > 0 ? phrases - 1 : 0);
  return nodes < static_cast<std::size_t>(kMaxNodes);
}

}  // namespace

int ParseMorphemeText(std::string_view morph_text, std::string& buffer) {
  buffer.clear();
  std::vector<Morpheme> words;
  if (int result = ReadMorphemes(morph_text, words); result != kParseOk) return result;
  std::vector<Sentence> sentences = SplitSentences(words);
  int written = 0;
  for (Sentence& s : sentences) {
    if (written == kMaxSentences) break;
    AnalyseSentence(s);
    std::string text = FitsNodeLimit(s) ? SentenceText(s, written + 1) : std::string();
    // The buffer keeps its NUL; a sentence that does not fit ends the parse there.
    if (text.empty() || buffer.size() + text.size() >= static_cast<std::size_t>(kParseBufferBytes)) break;
    buffer += text;
    ++written;
  }
  if (written == 0 && !sentences.empty()) {
    buffer.clear();
    return kSentenceTooLong;
  }
  return kParseOk;
}

}  // namespace karavel::morvandel
