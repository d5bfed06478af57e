/*
 * Compiles text descriptions of voices, one per language, into the byte streams of the duration,
 * pitch and spectrum models. ReadVoiceDescription splits a description into lines and fills a
 * VoiceBlock with named records and question trees, then checks that they fit together. For each
 * model, CollectRecords packs the records a tree names and EncodeTree writes the tree with offsets
 * into that packing, so the records must be collected first. LanguageBlock and ModelStream wrap
 * the result. Numbers go out low byte first, and errors travel as ManifestError, gaining line and
 * file name on the way.
 */
#include "karavel/speechres/voice_writer.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <set>

#include "karavel/speech/back_end.h"
#include "karavel/speech/chinese_inventory.h"

namespace karavel::speechres {
namespace {

using speech::kStateCount;

// Questions: the text before the value names the feature of the back end's table.
enum class ValueKind { None, Phone, Number, Tone, Letter, Range };

// One entry of the question table: the exact wording, the feature number written into the tree,
// and how the word after the wording becomes a byte.
struct Question {
  std::string_view text;
  int feature;
  ValueKind kind;
};

// EmitNode puts the feature number in seven bits beside a marker bit, so it must stay below 128.
// The order of the entries has no effect, because ParseQuestion takes the longest match.
constexpr Question kQuestions[] = {
    {"vowel after no consonant", 0, ValueKind::None},
    {"sonorant at", 1, ValueKind::Number},
    {"phone[-1] =", 2, ValueKind::Phone},
    {"phone =", 3, ValueKind::Phone},
    {"phone[+1] =", 4, ValueKind::Phone},
    {"phone[-1] in class", 5, ValueKind::Number},
    {"phone in class", 6, ValueKind::Number},
    {"phone[+1] in class", 7, ValueKind::Number},
    {"tone[-2] =", 8, ValueKind::Tone},
    {"tone[-1] =", 9, ValueKind::Tone},
    {"tone =", 10, ValueKind::Tone},
    {"tone[+1] =", 11, ValueKind::Tone},
    {"tone[+2] =", 12, ValueKind::Tone},
    {"tone[-1] in class", 13, ValueKind::Number},
    {"tone in class", 14, ValueKind::Number},
    {"tone[+1] in class", 15, ValueKind::Number},
    {"tone pair =", 16, ValueKind::Number},
    {"tone pair[-1] =", 17, ValueKind::Number},
    {"boundary class is", 18, ValueKind::Number},
    {"position in syllable =", 19, ValueKind::Letter},
    {"position in unit 0/2 =", 20, ValueKind::Letter},
    {"position in unit 2/4 =", 21, ValueKind::Letter},
    {"position in unit 2/10 =", 22, ValueKind::Letter},
    {"position in unit 4/10 =", 23, ValueKind::Letter},
    {"syllables in unit 4 <=", 24, ValueKind::Number},
    {"syllables in unit 10 <=", 25, ValueKind::Number},
    {"unit from start 0/4 <=", 26, ValueKind::Number},
    {"unit from start 2/4 <=", 27, ValueKind::Number},
    {"unit from start 2/10 <=", 28, ValueKind::Number},
    {"unit from start 4/10 <=", 29, ValueKind::Number},
    {"unit from end 0/4 <=", 30, ValueKind::Number},
    {"unit from end 2/4 <=", 31, ValueKind::Number},
    {"unit from end 2/10 <=", 32, ValueKind::Number},
    {"unit from end 4/10 <=", 33, ValueKind::Number},
    {"category =", 34, ValueKind::Number},
    {"category in range", 35, ValueKind::Number},
    {"at or after nucleus =", 36, ValueKind::Number},
    {"break =", 37, ValueKind::Number},
    {"break <=", 38, ValueKind::Number},
    {"break after =", 39, ValueKind::Number},
    {"break after <=", 40, ValueKind::Number},
    {"word start break =", 41, ValueKind::Number},
    {"word start break <=", 42, ValueKind::Number},
    {"word end break =", 43, ValueKind::Number},
    {"word end break <=", 44, ValueKind::Number},
    {"syllables in unit 10 within", 45, ValueKind::Range},
    {"syllables in unit 10 >=", 46, ValueKind::Number},
    {"tone[-2] in class", 47, ValueKind::Number},
    {"tone[+2] in class", 48, ValueKind::Number},
    {"position in unit 0/4 =", 49, ValueKind::Letter},
    {"position in unit 0/10 =", 50, ValueKind::Letter},
    {"unit from start 0/2 <=", 51, ValueKind::Number},
    {"unit from end 0/2 <=", 52, ValueKind::Number},
};

// Removing the carriage return as well lets descriptions with CRLF line ends through. The result
// is a view into the same text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Both bounds are inclusive. The whole word must be a number: from_chars accepts a leading minus
// but no plus, and an empty word is refused.
std::int32_t Integer(std::string_view word, std::int32_t low, std::int32_t high) {
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || ec != std::errc{} || end != word.data() + word.size() || value < low || value > high) {
    throw ManifestError("not a number from " + std::to_string(low) + " to " + std::to_string(high) + ": " +
                        std::string(word));
  }
  return value;
}

// Packs the value of a question into the single byte a tree node has for it. Which words are
// allowed depends on the kind.
std::uint8_t QuestionValue(ValueKind kind, std::string_view word) {
  switch (kind) {
    case ValueKind::None:
      return 0;
    case ValueKind::Phone: {
      if (word == "pause") return speech::kPausePhone;
      if (word == "boundary") return speech::kBoundaryPhone;
      const speech::PhoneId id = speech::FindPhoneByName(word);
      if (id == speech::kNoPhone) throw ManifestError("no such phone: " + std::string(word));
      return id;
    }
    case ValueKind::Tone:
      // M3 is Mandarin tone 3, C3 Cantonese tone 3; a bare number is the tone id.
      if (word.starts_with("M")) return speech::MandarinToneId(static_cast<std::uint8_t>(Integer(word.substr(1), 0, 9)));
      if (word.starts_with("C")) return speech::CantoneseToneId(static_cast<std::uint8_t>(Integer(word.substr(1), 0, 9)));
      return static_cast<std::uint8_t>(Integer(word, 0, 255));
    case ValueKind::Letter:
      if (word != "H" && word != "M" && word != "T" && word != "A") throw ManifestError("not H, M, T or A: " + std::string(word));
      // The letter is stored as its character code, so H becomes 72.
      return static_cast<std::uint8_t>(word[0]);
    case ValueKind::Range: {
      const std::size_t dash = word.find('-');
      if (dash == std::string_view::npos) throw ManifestError("not a range lo-hi: " + std::string(word));
      // The low end takes the lower four bits and the high end the three above them, which sets
      // the limits 15 and 7. The range 3-5 becomes 3 + 5 * 16 = 83.
      return static_cast<std::uint8_t>(Integer(word.substr(0, dash), 0, 15) | Integer(word.substr(dash + 1), 0, 7) << 4);
    }
    case ValueKind::Number:
      break;
  }
  // Negative values are stored in two's complement, so -1 gives the same byte as 255.
  return static_cast<std::uint8_t>(Integer(word, -128, 255));
}

// The feature and value of a question text.
std::pair<int, std::uint8_t> ParseQuestion(std::string_view text) {
  const Question* best = nullptr;
  for (const Question& q : kQuestions) {
    const bool bare = q.kind == ValueKind::None && text == q.text;
    // The blank after the wording must be there, and the wording must match to the letter: "break
    // <= 3" gives feature 38 with value 3, while "break <=3" is unknown.
    const bool valued = q.kind != ValueKind::None && text.size() > q.text.size() && text.starts_with(q.text) &&
                        text[q.text.size()] == ' ';
    // With several matches the longest wording wins, so an entry that extends another one is not
    // hidden by it.
    if ((bare || valued) && (!best || q.text.size() > best->text.size())) best = &q;
  }
  if (!best) throw ManifestError("unknown question: " + std::string(text));
  // For a question without a value the rest is empty and the value becomes 0.
  return {best->feature, QuestionValue(best->kind, Trim(text.substr(best->text.size())))};
}

// Description lines.

struct Line {
  int number;
  int indent;
  // Points into the description, whose text must outlive the lines.
  std::string_view text;
};

// "#" at the start of a line or after a blank starts a comment ("mid.#" is a record name).
std::size_t CommentStart(std::string_view line) {
  for (std::size_t at = line.find('#'); at != std::string_view::npos; at = line.find('#', at + 1)) {
    if (at == 0 || line[at - 1] == ' ') return at;
  }
  return line.size();
}

// Keeps the lines that hold something, with their number in the source, counted from 1, and their
// indent in blanks. Skipped lines still count, so error messages point at the right place.
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  int number = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    ++number;
    // The comment goes first, so a tab inside a comment does no harm, while one in the remaining
    // text is an error: indents are compared by counting blanks.
    line = line.substr(0, CommentStart(line));
    const std::size_t first = line.find_first_not_of(' ');
    if (first != std::string_view::npos && !Trim(line).empty()) {
      if (line.find('\t') != std::string_view::npos) throw ManifestError("line " + std::to_string(number) + ": a tab");
      lines.push_back({number, static_cast<int>(first), Trim(line)});
    }
    start = end + 1;
  }
  return lines;
}

// Trimming before each word makes runs of blanks count as one separator.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  while (!(text = Trim(text)).empty()) {
    const std::size_t end = std::min(text.find(' '), text.size());
    words.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  return words;
}

// Keeps the low eight bits only. The wider writers build on this, and a negative number cast to
// unsigned comes out in two's complement: -2 through PutU16 gives FE FF.
void PutU8(Bytes& b, std::uint32_t v) { b.push_back(static_cast<std::uint8_t>(v)); }
void PutU16(Bytes& b, std::uint32_t v) {
  PutU8(b, v);
  PutU8(b, v >> 8);
}
void PutU32(Bytes& b, std::uint32_t v) {
  PutU16(b, v);
  PutU16(b, v >> 16);
}
void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// The precision bytes used for stream values that give just a mean. A precision line changes them
// for the records after it; records already parsed keep theirs.
struct Precision {
  std::uint8_t index[3] = {0, 0, 0};
};

// A stream value: "mean" (deltas 0, the default precisions) or all six numbers.
void PutStreamValue(Bytes& out, std::string_view word, const Precision& defaults) {
  std::vector<std::string_view> parts;
  for (std::size_t at = 0;;) {
    const std::size_t comma = word.find(',', at);
    // At the last part comma is npos, and the oversized length simply reaches to the end of the
    // word.
    parts.push_back(word.substr(at, comma - at));
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  if (parts.size() != 1 && parts.size() != 6) throw ManifestError("a stream value has 1 or 6 numbers: " + std::string(word));
  // A stream value takes nine bytes in either form: three 16-bit numbers, then three precision
  // bytes. With defaults 4, 5, 6 the word 120 gives 78 00 00 00 00 00 04 05 06.
  for (std::size_t i = 0; i < 3; ++i) PutU16(out, static_cast<std::uint32_t>(i < parts.size() ? Integer(parts[i], -32768, 32767) : 0));
  for (std::size_t i = 0; i < 3; ++i) {
    PutU8(out, parts.size() == 6 ? static_cast<std::uint32_t>(Integer(parts[3 + i], 0, 255)) : defaults.index[i]);
  }
}

// Turns the words of a record line into its bytes. w[0] is the kind and w[1] the name, so values
// start at w[2] and the counts given to expect include those two words. The caller admits just
// four kinds, which is why the last branch can assume spectrum.
VoiceRecord ParseRecord(const std::vector<std::string_view>& w, const Precision& defaults) {
  const std::string_view kind = w[0];
  VoiceRecord r{};
  const auto expect = [&](std::size_t count) {
    if (w.size() != count) throw ManifestError(std::string(kind) + " takes " + std::to_string(count - 2) + " values");
  };
  if (kind == "duration" || kind == "states") {
    r.kind = kind == "duration" ? VoiceRecordKind::Duration : VoiceRecordKind::States;
    expect(kind == "duration" ? 4 : 2 + 2 * kStateCount);
    for (std::size_t i = 2; i < w.size(); ++i) PutU16(r.bytes, static_cast<std::uint32_t>(Integer(w[i], -32768, 32767)));
  } else if (kind == "pitch") {
    r.kind = VoiceRecordKind::Pitch;
    expect(4);
    PutU16(r.bytes, static_cast<std::uint32_t>(Integer(w[2], 0, 32767)));
    PutStreamValue(r.bytes, w[3], defaults);
  } else {
    r.kind = VoiceRecordKind::Spectrum;
    // 25 stream values of nine bytes make a record of 225 bytes.
    expect(2 + 25);
    for (std::size_t i = 2; i < w.size(); ++i) PutStreamValue(r.bytes, w[i], defaults);
  }
  return r;
}

// A chain of "question: record" lines at one indentation, ending with else.
int ParseChain(const std::vector<Line>& lines, std::size_t& i, std::size_t end, VoiceTree& tree) {
  // The first line sets the indentation of this chain, so the caller must make sure that i is
  // below end. i moves on past the chain and its subtrees, and the return value is the index of
  // the chain's top node in tree.nodes.
  const int indent = lines[i].indent;
  std::vector<std::pair<std::size_t, int>> asked;  // (line index, yes subtree)
  int otherwise = -1;
  while (i < end && lines[i].indent == indent) {
    const Line& line = lines[i++];
    // The last colon separates question and record, which works because record names may not
    // contain one.
    const std::size_t colon = line.text.rfind(':');
    if (colon == std::string_view::npos) throw ManifestError("line " + std::to_string(line.number) + ": no colon");
    const std::string_view record = Trim(line.text.substr(colon + 1));
    int subtree;
    if (record.empty()) {
      // A line with nothing after its colon must be followed by a deeper one, which starts the
      // chain for its yes answer. Any greater indent will do.
      if (i >= end || lines[i].indent <= indent) {
        throw ManifestError("line " + std::to_string(line.number) + ": a question without record or subtree");
      }
      subtree = ParseChain(lines, i, end, tree);
    } else {
      // A leaf has feature -1 and keeps the record's name as text. Whether such a record exists is
      // checked later by CollectRecords, so trees may come before their records.
      tree.nodes.push_back({-1, 0, std::string(record), -1, -1, line.number});
      subtree = static_cast<int>(tree.nodes.size() - 1);
    }
    if (Trim(line.text.substr(0, colon)) == "else") {
      otherwise = subtree;
      break;
    }
    asked.push_back({static_cast<std::size_t>(&line - lines.data()), subtree});
  }
  const int at = lines[i - 1].number;
  if (otherwise < 0) throw ManifestError("line " + std::to_string(at) + ": a chain of questions ends with else");
  // Once else is read, a line at this level or deeper has no place. A shallower line ends the
  // chain and is left to the caller.
  if (i < end && lines[i].indent >= indent) throw ManifestError("line " + std::to_string(lines[i].number) + ": after else");
  int node = otherwise;
  // Links the questions from last to first, so that the no answer of each leads to the next one
  // and that of the last to else. For A: x, B: y, else: z the leaves are nodes 0, 1 and 2; B
  // becomes node 3 with yes 1 and no 2, A becomes node 4 with yes 0 and no 3, and 4 is returned.
  for (auto it = asked.rbegin(); it != asked.rend(); ++it) {
    const Line& line = lines[it->first];
    std::pair<int, std::uint8_t> q;
    try {
      q = ParseQuestion(Trim(line.text.substr(0, line.text.rfind(':'))));
    } catch (const ManifestError& e) {
      throw ManifestError("line " + std::to_string(line.number) + ": " + e.what());
    }
    tree.nodes.push_back({q.first, q.second, {}, it->second, node, line.number});
    node = static_cast<int>(tree.nodes.size() - 1);
  }
  return node;
}

// A description must supply each of these trees; other names are refused in AddTree.
const std::set<std::string, std::less<>> kTreeNames = {
    "phone-duration", "state-duration", "pitch 0", "pitch 1", "pitch 2", "pitch 3", "pitch 4",
    "spectrum 0", "spectrum 1", "spectrum 2", "spectrum 3", "spectrum 4"};

// "pitch *" stands for the five states; "#" in its record names becomes the state number.
void AddTree(VoiceBlock& block, const std::string& name, const VoiceTree& tree) {
  std::vector<std::pair<std::string, VoiceTree>> made;
  if (name.ends_with(" *")) {
    for (int k = 0; k < kStateCount; ++k) {
      VoiceTree copy = tree;
      for (VoiceTreeNode& n : copy.nodes) {
        // Searching on from the same spot is fine, since the digit just put there is no "#". For
        // state 2, mid.# becomes mid.2.
        for (std::size_t at = n.record.find('#'); at != std::string::npos; at = n.record.find('#', at)) {
          n.record.replace(at, 1, std::to_string(k));
        }
      }
      // Only the star is cut off and the blank stays, giving names such as "pitch 3".
      made.push_back({name.substr(0, name.size() - 1) + std::to_string(k), std::move(copy)});
    }
  } else {
    made.push_back({name, tree});
  }
  for (auto& [n, t] : made) {
    if (!kTreeNames.contains(n)) throw ManifestError("no such tree: " + n);
    // This also catches a tree given both by the star form and by its own number.
    if (!block.trees.emplace(n, std::move(t)).second) throw ManifestError("tree given twice: " + n);
  }
}

// Handles the unindented lines other than tree. A header line with the wrong number of values
// matches no branch and is reported as an unknown line.
void ParseHeaderOrRecord(VoiceBlock& block, Precision& defaults, const std::vector<std::string_view>& w) {
  const std::string_view verb = w[0];
  if (verb == "language" && w.size() == 2) {
    // Starting at 1 leaves 0 free to mean that no language was given, which ReadVoiceDescription
    // tests at the end; f0 works the same way.
    block.language = static_cast<std::uint8_t>(Integer(w[1], 1, 255));
  } else if (verb == "f0" && w.size() == 2) {
    block.f0_reference = static_cast<std::uint16_t>(Integer(w[1], 1, 32767));
  } else if (verb == "rate" && w.size() == 2) {
    block.sample_rate = static_cast<std::uint16_t>(Integer(w[1], 1, 65535));
  } else if (verb == "precision" && w.size() == 4) {
    for (int i = 0; i < 3; ++i) defaults.index[i] = static_cast<std::uint8_t>(Integer(w[1 + i], 0, 255));
  } else if ((verb == "duration" || verb == "states" || verb == "pitch" || verb == "spectrum") && w.size() >= 2) {
    const std::string name(w[1]);
    if (name.find(':') != std::string::npos) throw ManifestError("a record name holds no colon: " + name);
    if (!block.records.emplace(name, ParseRecord(w, defaults)).second) throw ManifestError("record given twice: " + name);
    // Remembers the sequence of the description, which the lookup by name does not provide and
    // CollectRecords needs.
    block.order.push_back(name);
  } else {
    throw ManifestError("unknown line: " + std::string(verb));
  }
}

// Record areas and trees.

VoiceRecordKind KindOfTree(std::string_view tree) {
  if (tree == "phone-duration") return VoiceRecordKind::Duration;
  if (tree == "state-duration") return VoiceRecordKind::States;
  // Expects a name from kTreeNames: whatever is not a duration or pitch tree counts as spectrum.
  return tree.starts_with("pitch") ? VoiceRecordKind::Pitch : VoiceRecordKind::Spectrum;
}

// The records of one tree packed back to back, with the place of each by name. Offsets and indexes
// start at 0 for each tree.
struct RecordArea {
  Bytes bytes;
  std::map<std::string, std::pair<std::uint32_t, int>> place;  // offset, index
};

const VoiceTree& TreeOf(const VoiceBlock& block, const std::string& name) {
  const auto it = block.trees.find(name);
  if (it == block.trees.end()) throw ManifestError("language " + std::to_string(block.language) + ": no tree " + name);
  return it->second;
}

// The records a tree names, in the order of the description.
RecordArea CollectRecords(const VoiceBlock& block, const std::string& name) {
  const VoiceTree& tree = TreeOf(block, name);
  // A set, so a record named by several leaves is stored once and shared by them.
  std::set<std::string, std::less<>> named;
  for (const VoiceTreeNode& n : tree.nodes) {
    if (n.feature >= 0) continue;
    const auto it = block.records.find(n.record);
    if (it == block.records.end() || it->second.kind != KindOfTree(name)) {
      throw ManifestError("line " + std::to_string(n.line) + ": tree " + name + " names no record of its kind: " + n.record);
    }
    named.insert(n.record);
  }
  RecordArea area;
  int index = 0;
  for (const std::string& r : block.order) {
    if (!named.contains(r)) continue;
    // The offset is the size before the record is appended. Three pitch records of 11 bytes get
    // offsets 0, 11 and 22 with indexes 0, 1 and 2.
    area.place[r] = {static_cast<std::uint32_t>(area.bytes.size()), index++};
    Append(area.bytes, block.records.at(r).bytes);
  }
  return area;
}

// Writes a node and what hangs below it. A question is 0x80 plus the feature, the value and a
// 16-bit position of the yes branch, with the no branch directly behind. With two narrow leaves of
// 3 bytes, the question takes bytes 0 to 3, the no leaf 4 to 6, and the yes leaf starts at 7,
// which is the position stored.
void EmitNode(const VoiceTree& tree, int node, const RecordArea& area, bool wide, int depth, Bytes& out) {
  const VoiceTreeNode& n = tree.nodes[static_cast<std::size_t>(node)];
  if (n.feature < 0) {
    const auto& [offset, index] = area.place.at(n.record);
    // The clear top bit marks a leaf. Only the low seven bits of the index fit, so index 130 is
    // written as 2; the offset behind it is what tells such records apart.
    PutU8(out, static_cast<std::uint32_t>(index) & 0x7F);
    wide ? PutU32(out, offset) : PutU16(out, offset);
    return;
  }
  // depth counts the questions already passed, so a path holds at most kMaxTreeSteps of them.
  // Leaves return before this test and do not count.
  if (depth >= speech::kMaxTreeSteps) throw ManifestError("line " + std::to_string(n.line) + ": a tree too deep to walk");
  PutU8(out, 0x80 | static_cast<std::uint32_t>(n.feature));
  PutU8(out, n.value);
  // The position of the yes branch is known only after the no branch is written, so two bytes are
  // reserved here and filled in afterwards. An index is kept because out may move as it grows.
  const std::size_t jump = out.size();
  PutU16(out, 0);
  EmitNode(tree, n.no, area, wide, depth + 1, out);
  if (out.size() > 0xFFFF) throw ManifestError("a tree above 64 KB");
  out[jump] = static_cast<std::uint8_t>(out.size());
  out[jump + 1] = static_cast<std::uint8_t>(out.size() >> 8);
  EmitNode(tree, n.yes, area, wide, depth + 1, out);
}

Bytes EncodeTree(const VoiceBlock& block, const std::string& name, const RecordArea& area, bool wide) {
  const VoiceTree& tree = TreeOf(block, name);
  Bytes out;
  // Starting with an empty buffer makes the positions inside the tree relative to its own first
  // byte.
  EmitNode(tree, tree.root, area, wide, 0, out);
  // The checks in EmitNode happen before a yes branch is written, so the last branch could still
  // pass the limit. The size must fit 16 bits as well.
  if (out.size() > 0xFFFF) throw ManifestError("tree " + name + " above 64 KB");
  return out;
}

void PutAreaSize(Bytes& out, const RecordArea& area, bool wide) {
  // This limit also covers the 16-bit offsets in the leaves. EncodeTree has run by then and may
  // have cut an offset short, but the exception discards that tree.
  if (!wide && area.bytes.size() > 0xFFFF) throw ManifestError("records of a tree above 64 KB");
  wide ? PutU32(out, static_cast<std::uint32_t>(area.bytes.size())) : PutU16(out, static_cast<std::uint32_t>(area.bytes.size()));
}

// Pitch and spectrum: the header value, five tree sizes, then each state's records and tree.
Bytes StateTreeFields(const VoiceBlock& block, std::string_view model, std::uint16_t header_value, bool wide) {
  // All trees are encoded before the first byte is written, because their sizes stand together
  // ahead of the records.
  RecordArea areas[kStateCount];
  Bytes trees[kStateCount];
  for (int k = 0; k < kStateCount; ++k) {
    const std::string name = std::string(model) + " " + std::to_string(k);
    areas[k] = CollectRecords(block, name);
    trees[k] = EncodeTree(block, name, areas[k], wide);
  }
  Bytes f;
  PutU16(f, 0);
  PutU16(f, 0);  // flags: record offsets as they stand
  PutU16(f, header_value);
  for (const Bytes& t : trees) PutU16(f, static_cast<std::uint32_t>(t.size()));
  // Each state has its own record area directly before its tree, and the offsets in that tree
  // count from the start of this area.
  for (int k = 0; k < kStateCount; ++k) {
    PutAreaSize(f, areas[k], wide);
    Append(f, areas[k].bytes);
    Append(f, trees[k]);
  }
  return f;
}

// Builds one block per description, in the order given, with fields supplying the part that
// differs between the models. A language may appear only once in a model.
Bytes WriteModel(const std::vector<VoiceBlock>& blocks, Bytes (*fields)(const VoiceBlock&)) {
  std::set<std::uint8_t> languages;
  std::vector<Bytes> out;
  for (const VoiceBlock& b : blocks) {
    if (!languages.insert(b.language).second) throw ManifestError("two blocks of language " + std::to_string(b.language));
    out.push_back(LanguageBlock({b.language}, fields(b)));
  }
  return ModelStream(out);
}

std::vector<VoiceBlock> ReadDescriptions(const std::vector<std::string>& words, const std::filesystem::path& base) {
  if (words.empty()) throw ManifestError("a voice model takes its description files");
  std::vector<VoiceBlock> blocks;
  for (const std::string& w : words) {
    const std::filesystem::path path = base / w;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ManifestError("cannot read " + path.string());
    // This text ends with the loop pass, so the block must hold copies of names and not views into
    // it.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
      blocks.push_back(ReadVoiceDescription(text));
    } catch (const ManifestError& e) {
      throw ManifestError(path.filename().string() + ": " + e.what());
    }
  }
  return blocks;
}

}  // namespace

// Reads unindented lines one at a time and hands each group of indented lines to ParseChain.
// Header lines, records and trees may be mixed, but a precision line affects only records below
// it.
VoiceBlock ReadVoiceDescription(std::string_view text) {
  const std::vector<Line> lines = SplitLines(text);
  VoiceBlock block;
  Precision defaults;
  std::size_t i = 0;
  while (i < lines.size()) {
    const Line& line = lines[i];
    try {
      if (line.indent != 0) throw ManifestError("indented line outside a tree");
      const auto w = Words(line.text);
      // Moves on before the line is handled, so that for a tree i already stands on its first
      // question.
      ++i;
      if (w[0] != "tree") {
        ParseHeaderOrRecord(block, defaults, w);
        continue;
      }
      // The tree reaches to the next unindented line or the end of the text.
      std::size_t end = i;
      while (end < lines.size() && lines[end].indent > 0) ++end;
      if (end == i) throw ManifestError("a tree without questions");
      VoiceTree tree;
      tree.root = ParseChain(lines, i, end, tree);
      // Lines are left over when one is indented less than the tree's first line but still
      // indented.
      if (i != end) throw ManifestError("line " + std::to_string(lines[i].number) + ": out of place");
      AddTree(block, std::string(Trim(line.text.substr(4))), tree);
    } catch (const ManifestError& e) {
      const std::string what = e.what();
      // Messages from inside a chain already name the exact line; the others get the number of the
      // line being handled.
      throw ManifestError(what.starts_with("line ") ? what : "line " + std::to_string(line.number) + ": " + what);
    }
  }
  if (block.language == 0) throw ManifestError("a description names its language");
  if (block.f0_reference == 0) throw ManifestError("a description names its F0 reference");
  // Called for its checks alone. It waits until the whole text is read because a tree may name
  // records that come after it.
  for (const std::string& name : kTreeNames) CollectRecords(block, name);  // every tree, every record named
  return block;
}

// The state part comes before the phone part, each as record size, records and tree. No field
// gives the size of the phone tree; it runs to the end of the block.
Bytes DurationFields(const VoiceBlock& block) {
  const RecordArea states = CollectRecords(block, "state-duration");
  const RecordArea phones = CollectRecords(block, "phone-duration");
  const Bytes state_tree = EncodeTree(block, "state-duration", states, false);
  const Bytes phone_tree = EncodeTree(block, "phone-duration", phones, false);
  Bytes f;
  PutU16(f, 0);
  PutU16(f, 0);  // flags
  // Holds the size less one, so a tree of 10 bytes is entered as 9. Even a single leaf takes 3
  // bytes, so this cannot drop below zero.
  PutU16(f, static_cast<std::uint32_t>(state_tree.size() - 1));
  PutU16(f, 0);
  PutU8(f, 0);
  PutAreaSize(f, states, false);
  Append(f, states.bytes);
  Append(f, state_tree);
  PutAreaSize(f, phones, false);
  Append(f, phones.bytes);
  Append(f, phone_tree);
  return f;
}

Bytes PitchFields(const VoiceBlock& block) { return StateTreeFields(block, "pitch", block.f0_reference, false); }
// Spectrum uses 32-bit sizes and offsets: at 225 bytes a record, a 16-bit area would be full after
// 291 records.
Bytes SpectrumFields(const VoiceBlock& block) { return StateTreeFields(block, "spectrum", block.sample_rate, true); }

Bytes LanguageBlock(const std::vector<std::uint16_t>& languages, const Bytes& fields) {
  Bytes b;
  // The length counts itself and the language count, 4 + 2 bytes, then two bytes per language. One
  // language with 100 bytes of fields gives 108.
  PutU32(b, static_cast<std::uint32_t>(6 + 2 * languages.size() + fields.size()));
  PutU16(b, static_cast<std::uint32_t>(languages.size()));
  for (std::uint16_t id : languages) PutU16(b, id);
  Append(b, fields);
  return b;
}

// A 16-bit count and then the blocks without anything between them; the length at the head of a
// block leads to the next one.
Bytes ModelStream(const std::vector<Bytes>& blocks) {
  if (blocks.size() > 0xFFFF) throw ManifestError("too many blocks");
  Bytes s;
  PutU16(s, static_cast<std::uint32_t>(blocks.size()));
  for (const Bytes& b : blocks) Append(s, b);
  return s;
}

Bytes WriteDurationModel(const std::vector<VoiceBlock>& blocks) { return WriteModel(blocks, DurationFields); }
Bytes WritePitchModel(const std::vector<VoiceBlock>& blocks) { return WriteModel(blocks, PitchFields); }
Bytes WriteSpectrumModel(const std::vector<VoiceBlock>& blocks) { return WriteModel(blocks, SpectrumFields); }

// The words are description files relative to base. Each of the three model entries reads them
// anew with the full checks, so a description needs its pitch and spectrum trees even when just
// durations are written.
Bytes WriteDurationModelEntry(const std::vector<std::string>& words, const std::filesystem::path& base) {
  return WriteDurationModel(ReadDescriptions(words, base));
}
Bytes WritePitchModelEntry(const std::vector<std::string>& words, const std::filesystem::path& base) {
  return WritePitchModel(ReadDescriptions(words, base));
}
Bytes WriteSpectrumModelEntry(const std::vector<std::string>& words, const std::filesystem::path& base) {
  return WriteSpectrumModel(ReadDescriptions(words, base));
}
Bytes WriteVoiceDataEntry(const std::vector<std::string>& words, const std::filesystem::path&) {
  if (!words.empty()) throw ManifestError("voicedata takes nothing more");
  // The braces make this one byte of value 1; parentheses would give one byte of value 0.
  return Bytes{1};
}

}  // namespace karavel::speechres
