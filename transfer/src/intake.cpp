// Intake of the parse buffer and MORPH.TMP into the sentence work area.
#include "karavel/transfer/intake.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "karavel/transfer/agenda.h"
#include "karavel/transfer/japanese.h"
#include "karavel/transfer/kit.h"
#include "karavel/transfer/phrase_tree.h"
#include "karavel/transfer/sentence.h"

namespace karavel::transfer {

// ---- The parse buffer ----

ParseBuffer::ParseBuffer(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

bool ParseBuffer::AtEnd() const { return position_ >= text_.size(); }

// Clamped to the text's length, so a position beyond it counts as the end and ReadLine never cuts
// past the text.
void ParseBuffer::SetPosition(std::size_t position) { position_ = std::min(position, text_.size()); }

// The line keeps its '\n', so a line that is returned holds at least one character, and callers
// read line[0] without testing for an empty one. A last line without '\n' is returned as well.
bool ParseBuffer::ReadLine(std::string& line) {
  line.clear();
  if (AtEnd()) return false;
  std::size_t end = text_.find('\n', position_);
  end = end == std::string_view::npos ? text_.size() : end + 1;
  line.assign(text_.substr(position_, end - position_));
  position_ = end;
  return true;
}

namespace {

// ---- Tag tables (the parser's vocabulary, written here in UTF-8) ----

struct Tag {
  std::string text;  // Shift-JIS
  std::string code;
};

std::vector<Tag> MakeTags(std::initializer_list<std::pair<const char*, const char*>> rows) {
  std::vector<Tag> tags;
  for (auto [utf8, code] : rows) tags.push_back({Utf8ToShiftJis(utf8), code});
  return tags;
}

// One way to turn a phrase's relation tag into a D code. ReadPhraseLine tries the rows in table
// order and takes the first that holds. `value_tag` is the prefix that TagValue looks up for the
// phrase's case value, or empty when the relation has none.
struct RelationRow {
  std::string tag;
  std::string further;   // tested inside the tag's row; empty for none
  bool further_absent;   // the row holds when `further` is absent (and the row before did not)
  std::string code;
  std::string value_tag;
};

const std::vector<RelationRow>& RelationRows() {
  // The rows are converted to Shift-JIS once, on the first call, because they are matched byte for
  // byte against the parser's lines.
  static const std::vector<RelationRow> rows = [] {
    struct Utf8Row {
      const char* tag;
      const char* further;
      bool further_absent;
      const char* code;
      const char* value_tag;
    };
    // Rows that share a tag depend on their order. <係:連用> gives D21 with <ト>, else D12 with <デ>,
    // and D2 only when both are missing, so the plain row must stay last. The closing '>' belongs
    // to each tag, which keeps <係:ガ> from matching <係:ガ格>.
    const Utf8Row utf8[] = {
        {"<係:未格>", "", false, "D1", "<WA"},       {"<係:連用>", "<ト>", false, "D21", "<TO"},
        {"<係:連用>", "<デ>", false, "D12", "<DE"},  {"<係:連用>", "", false, "D2", ""},
        {"<係:連体>", "", false, "D3", ""},          {"<係:文末>", "", false, "D4", ""},
        {"<係:無格>", "", false, "D5", ""},          {"<係:隣接>", "", false, "D6", ""},
        {"<係:連格>", "", false, "D7", ""},          {"<係:カラ>", "", false, "D8", "<KR"},
        {"<係:ガ>", "", false, "D9", "<GA"},         {"<係:ヨリ格>", "", false, "D10", "<YR"},
        {"<係:ヲ格>", "", false, "D11", "<WO"},      {"<係:デ格>", "", false, "D12", "<DE"},
        {"<係:ニ格>", "", false, "D13", "<NI"},      {"<係:ノ格>", "", false, "D14", "<NO"},
        {"<係:ヘ格>", "", false, "D15", "<HE"},      {"<係:マデ格>", "", false, "D16", "<MADE"},
        {"<係:体言NONE>", "", false, "D17", ""},     {"<係:同格連体>", "", false, "D18", ""},
        {"<係:用言強NONE>", "", false, "D19", ""},   {"<係:ガ格>", "", false, "D20", "<GA"},
        {"<係:ト格>", "<ヲ>", false, "D11", "<WO"},  {"<係:ト格>", "<ヲ>", true, "D21", "<TO"},
        {"<係:カラ格>", "", false, "D22", "<KR"},    {"<係:同格未格>", "", false, "D23", ""},
        {"<係:同格連用>", "", false, "D24", ""},     {"<係:中断線>", "", false, "D25", ""},
        {"<係:NONE>", "", false, "D26", ""},
    };
    std::vector<RelationRow> out;
    for (const Utf8Row& r : utf8) {
      out.push_back({Utf8ToShiftJis(r.tag), Utf8ToShiftJis(r.further), r.further_absent, r.code, r.value_tag});
    }
    return out;
  }();
  return rows;
}

const std::vector<Tag>& ParticleTags() {
  static const std::vector<Tag> tags = MakeTags({
      {"<ハ>", "J1"}, {"<ガ>", "J2"}, {"<カラ>", "J3"}, {"<デ>", "J4"}, {"<デモ>", "J5"},
      {"<ト>", "J6"}, {"<トモ>", "J7"}, {"<ニ>", "J8"}, {"<ヘ>", "J9"}, {"<マデ>", "J10"},
      {"<モ～>", "J11"}, {"<モ>", "J12"}, {"<ヨリ>", "J13"}, {"<ヲ>", "J14"},
  });
  return tags;
}

const std::vector<Tag>& STags() {
  static const std::vector<Tag> tags = MakeTags({
      {"<句点>", "S1"}, {"<体言>", "S2"}, {"<時間>", "S3"}, {"<時間ノ>", "S4"}, {"<人名>", "S5"},
      {"<数量>", "S6"}, {"<数量ノ>", "S7"}, {"<数量修飾>", "S8"}, {"<数量相対名詞修飾>", "S9"},
      {"<接続詞>", "S10"}, {"<組織名>", "S11"}, {"<相対名詞>", "S12"}, {"<地名>", "S13"},
      {"<読点>", "S14"}, {"<副詞>", "S15"}, {"<複合辞>", "S16"}, {"<形式名詞>", "S17"},
  });
  return tags;
}

// A, B- and B tags in the order their codes enter the list.
const std::vector<Tag>& AbTags() {
  // B-6 has to stand before B1: BuildCodeList notes the passive when it meets B-6 and then leaves
  // B1 out.
  static const std::vector<Tag> tags = MakeTags({
      {"<提題>", "A1"}, {"<文頭>", "A2"}, {"<提題受:10>", "A3"}, {"<文末>", "A4"}, {"<助詞>", "A5"},
      {"<自立>", "A6"}, {"<受:感動詞>", "A7"}, {"<受:接続詞>", "A8"}, {"<受:副詞形態指示詞>", "A9"},
      {"<受:連体詞形態指示詞>", "A10"}, {"<述並終点>", "A11"}, {"<名並終点>", "A12"},
      {"<用言:強:形>", "A13"}, {"<用言:強:動>", "A14"}, {"<用言:強:判>", "A15"},
      {"<用言:弱:隣d:任意格OK>", "A16"}, {"<用言:弱:隣D>", "A17"}, {"<用言:弱>", "A18"},
      {"<用言弱修飾>", "A19"}, {"<相対名詞修飾>", "A20"}, {"<外の関係>", "A21"}, {"<括弧始>", "A22"},
      {"<括弧終>", "A23"}, {"<提題受:15>", "A24"},
      {"<～ない>", "B-1"}, {"<～せる>", "B-2"}, {"<～によると>", "B-3"}, {"<～ぬ>", "B-4"},
      {"<～もらう>", "B-5"}, {"<～れる>", "B-6"},
      {"<ID:～（ため）>", "B1"}, {"<ID:～か>", "B2"}, {"<ID:～が>", "B3"}, {"<ID:～かどうか>", "B4"},
      {"<ID:～くらい～>", "B5"}, {"<ID:～くらい>", "B6"}, {"<ID:～し>", "B7"}, {"<ID:～しか>", "B8"},
      {"<ID:～ずに>", "B9"}, {"<ID:～ため>", "B10"}, {"<ID:～たら>", "B11"}, {"<ID:～で（は）なく>", "B12"},
      {"<ID:～て（用言）>", "B13"}, {"<ID:～で（用言）>", "B14"}, {"<ID:～て>", "B15"}, {"<ID:～ては>", "B16"},
      {"<ID:～で（判）>", "B16a"}, {"<ID:～と（引用）>", "B17"}, {"<ID:～と>", "B18"},
      {"<ID:～とともに>", "B19"}, {"<ID:～とは>", "B20"}, {"<ID:～ながら>", "B21"}, {"<ID:～なら>", "B22"},
      {"<ID:～に>", "B23"}, {"<ID:～には>", "B24"}, {"<ID:～にもかかわらず>", "B25"}, {"<ID:～の～>", "B26"},
      {"<ID:～ので>", "B27"}, {"<ID:～のなら>", "B28"}, {"<ID:～のに>", "B29"}, {"<ID:～ば>", "B30"},
      {"<ID:～または>", "B31"}, {"<ID:～ように>", "B32"}, {"<ID:～より>", "B33"},
      {"<ID:（動詞連体）>", "B34"}, {"<ID:形判連体>", "B35"}, {"<ID:（サ変）読点>", "B36"},
  });
  return tags;
}

// A plain byte search is enough for these tags. They start with '<', which is never the trail byte
// of a Shift-JIS character, so a match can't begin inside one.
bool Contains(std::string_view line, std::string_view tag) { return line.find(tag) != std::string_view::npos; }

// Appends "code|" to a code list when the whole code still fits.
template <std::size_t N>
void AddCode(char (&list)[N], std::string_view code) {
  // The strict comparison leaves a byte for the terminator after the code and its bar. A code that
  // doesn't fit is dropped whole, and a shorter one after it may still enter.
  if (Text(list).size() + code.size() + 1 < N) {
    AppendText(list, code);
    AppendText(list, "|");
  }
}

template <std::size_t N>
void BuildCodeList(char (&list)[N], std::string_view line, const std::vector<Tag>& tags) {
  // The opening bar puts every code between two bars, as in "|A1|A4|", so that A1 can be told from
  // A10. A line with no tag of the table leaves just "|".
  SetText(list, "|");
  bool passive = false;
  for (const Tag& t : tags) {
    if (!Contains(line, t.text)) continue;
    if (t.code == "B1" && passive) continue;  // ～（ため） only without ～れる
    if (t.code == "B-6") passive = true;
    AddCode(list, t.code);
  }
}

std::size_t SkipBlanks(std::string_view line, std::size_t i) {
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return i;
}

// Reads the decimal digits at i (none reads as 0), moving i past them.
int ReadNumber(std::string_view line, std::size_t& i) {
  int n = 0;
  std::size_t start = i;
  // Nine digits at the most keep the value at 999999999 or below, which fits an int. Further
  // digits stay unread at i.
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) && i - start < 9) {
    n = n * 10 + (line[i] - '0');
    ++i;
  }
  return n;
}

std::string_view WithoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

// State of one sentence being read.
struct Reader {
  JcSentence& s;
  std::FILE* morph;
  int words = 0;         // W: word lines of the sentence
  int phrases = 0;       // phrase lines of the sentence
  // Starts at `words` and is raised before each phrase line is taken. Until the first phrase line
  // it therefore names no phrase node, and ReadWordLine rejects a word that comes too early.
  int phrase = 0;        // the current phrase node
  int word = 0;          // the current word node
  long morph_size = 0;

  // Words take nodes 1 to `words`, and phrases the numbers right after them. With 5 words and 3
  // phrases, the phrases are nodes 6 to 8. Both counts come from PreScan, so these bounds hold
  // from the first line read.
  int FirstPhraseNode() const { return words + 1; }
  int LastPhraseNode() const { return words + phrases; }
  bool IsPhraseNode(int n) const { return n >= FirstPhraseNode() && n <= LastPhraseNode(); }
};

// The codes are written with two digits but compared without the leading zero: "07" becomes "7",
// "00" becomes "0", and "13" stays.
std::string StripLeadingZero(std::string_view two) {
  if (two.size() == 2 && two[0] == '0') two.remove_prefix(1);
  return std::string(two);
}

// Empty fields are kept, so a field's index depends only on the tabs before it. The views point
// into `line`, which must outlive them.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return fields;
}

// A TranslationEntry from the Chinese, class code and code fields at `first` of `fields`.
int AppendTranslation(JcSentence& s, int w, const std::vector<std::string_view>& fields, std::size_t first) {
  if (fields.size() <= first) return kSentenceRead;  // the line ended before its Chinese
  auto* e = new (std::nothrow) TranslationEntry{};
  if (e == nullptr) return kNoMemory;
  e->flag = 1;
  SetText(e->chinese, fields[first]);
  if (fields.size() > first + 1) SetText(e->class_code, fields[first + 1]);
  if (fields.size() > first + 2) SetText(e->code, fields[first + 2]);
  if (fields.size() > first + 3) SetText(e->semantic, fields[first + 3]);
  // The entry goes to the tail, which keeps the file's order. That order matters, since
  // TakeHeadText writes its code into the first entry and generation shows the first usable one.
  TranslationEntry** link = &EditNode(s, w).translations;
  for (int steps = 0; *link != nullptr && steps < kListLimit; ++steps) link = &(*link)->next;
  *link = e;
  return kSentenceRead;
}

void TakeWordAnalysis(JcSentence& s, int w, const std::vector<std::string_view>& fields) {
  WordRecord& word = EditWord(s, w);
  if (fields.size() > 1) SetText(word.surface, fields[1]);
  if (fields.size() > 2) SetText(word.base_form, fields[2]);
  if (fields.size() > 3) {
    std::string_view codes = fields[3];
    char* targets[] = {word.pos_group, word.pos_subgroup, word.conj_type, word.conj_form};
    std::size_t sizes[] = {sizeof word.pos_group, sizeof word.pos_subgroup, sizeof word.conj_type,
                           sizeof word.conj_form};
    // The field packs four codes of two characters: "01020304" gives group 1, subgroup 2,
    // conjugation type 3 and form 4. A shorter field leaves the remaining targets as they were.
    for (std::size_t k = 0; k < 4 && 2 * k < codes.size(); ++k) {
      CopyField(targets[k], sizes[k], StripLeadingZero(codes.substr(2 * k, 2)));
    }
  }
  // The same field that AppendTranslation reads as the semantic code of the word's first
  // translation, since that one starts at field 4.
  if (fields.size() > 7) SetText(word.semantic, fields[7]);
}

// Longer lines than this are no analysis of a word; they are skipped whole and rejected.
constexpr std::size_t kMaxMorphLine = 1u << 16;

// One line of MORPH.TMP, whatever its length; nothing at the end of the file. A line beyond
// kMaxMorphLine comes back cut, with `too_long` set and its rest consumed.
std::optional<std::string> ReadMorphLine(std::FILE* morph, bool& too_long) {
  std::string line;
  too_long = false;
  int c = 0;
  while ((c = std::fgetc(morph)) != EOF) {
    if (c == '\n') return line;
    if (line.size() >= kMaxMorphLine) {
      too_long = true;
      continue;
    }
    line += static_cast<char>(c);
  }
  // An empty line in the middle of the file comes back as an empty string from the '\n' test
  // above. Only the true end of the file gives nothing, so the caller can tell the two apart.
  if (line.empty() && !too_long) return std::nullopt;
  return line;
}

int ReadWordLine(Reader& r, std::string_view line) {
  // A word belongs to the last phrase line read, so one must have come before it.
  if (!r.IsPhraseNode(r.phrase) || r.word >= r.words) return kBadLine;
  int w = ++r.word;
  EditWord(r.s, w).parent = r.phrase;
  WordRecord& phrase = EditWord(r.s, r.phrase);
  // The first word of the phrase stays its left child, while the right child moves on with every
  // further word.
  if (phrase.left_child == 0) phrase.left_child = w;
  phrase.right_child = w;

  std::size_t i = 2;  // "!" and its separator
  std::string_view rest = WithoutLineEnd(line.substr(std::min(i, line.size())));
  long offset = -1;
  auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), offset);
  // The offset must have digits and lie inside the file. If the file's size could not be taken,
  // morph_size is still 0 and every offset is refused here.
  if (error != std::errc{} || end == rest.data() || offset < 0 || offset >= r.morph_size) return kBadLine;
  if (std::fseek(r.morph, offset, SEEK_SET) != 0) return kBadLine;

  bool analysed = false;
  bool too_long = false;
  // A word's group is one line that starts with a tab, holding its analysis and first translation,
  // and then 'D' lines with one further translation each. It ends at an 'E' line, at the next tab
  // line or at the end of the file. A line of another kind rejects the sentence.
  while (std::optional<std::string> morph_line = ReadMorphLine(r.morph, too_long)) {
    if (too_long) return kBadLine;
    std::string_view text = WithoutLineEnd(*morph_line);
    if (!text.empty() && text[0] == 'E') break;
    if (text.empty() || (text[0] != '\t' && text[0] != 'D')) return kBadLine;
    if (text[0] == '\t') {
      if (analysed) break;  // the next word's group
      analysed = true;
      std::size_t start = SkipBlanks(text, 0);
      std::vector<std::string_view> fields = SplitTabs(text.substr(start));
      // Skipping the blanks took away the leading tab, and with it the first field. Putting an
      // empty one back lines the indexes up with those of a 'D' line, so the Chinese is field 4 in
      // both.
      fields.insert(fields.begin(), std::string_view{});  // the empty prefix field
      TakeWordAnalysis(r.s, w, fields);
      if (int result = AppendTranslation(r.s, w, fields, 4); result != kSentenceRead) return result;
    } else {
      if (int result = AppendTranslation(r.s, w, SplitTabs(text), 4); result != kSentenceRead) return result;
    }
  }
  return kSentenceRead;
}

// When phrase h is a D22 phrase and the phrase just before it depends by D14 on some other phrase,
// that dependency is moved onto h. Phrase lines are read in order, so the phrase before is already
// linked when this runs.
void MoveKaraKakuRelation(JcSentence& s, int h, int first_phrase) {
  int prev = h - 1;
  // Before the first phrase lie word nodes, which must not be taken for phrases.
  if (prev < first_phrase) return;
  const WordRecord& p = Word(s, prev);
  if (Text(p.relation) != "D14" || p.head_phrase == h) return;
  int handled = 0;
  // The old link has to go while head_phrase still names the old head; it is overwritten just
  // below.
  RemoveRelation(s, p.head_phrase, prev, "D14", &handled);
  AddRelation(s, h, prev, "D14", 0);
  EditWord(s, prev).head_phrase = h;
  SetRelationSlot(s, prev, "D14", h);
}

// Puts h between the D11 phrase before it and that phrase's governor. If 6 depends on 8 by D11 and
// 7 is h, then 7 comes to depend on 8 by D2, and 6 on 7 by D11. Nothing changes when the phrase
// before has another relation or already depends on h.
void MoveSahenCommaRelation(JcSentence& s, int h, int first_phrase) {
  int prev = h - 1;
  if (prev < first_phrase) return;
  const WordRecord& p = Word(s, prev);
  if (Text(p.relation) != "D11" || p.head_phrase == h) return;
  int governor = p.head_phrase;
  std::string code(Text(Word(s, h).relation));
  int ignored = 0;
  RemoveRelation(s, Word(s, h).head_phrase, h, code, &ignored);
  EditWord(s, h).head_phrase = governor;
  SetRelationSlot(s, h, "D2", governor);
  AddRelation(s, governor, h, "D2", 0);
  int handled = 0;
  RemoveRelation(s, governor, prev, "D11", &handled);
  EditWord(s, prev).head_phrase = h;
  SetRelationSlot(s, prev, "D11", h);
  // The value that RemoveRelation handed back for the old D11 link goes into the new one. The
  // value for h's own old link is dropped, and its D2 link starts with 0.
  AddRelation(s, h, prev, "D11", handled);
}

int ReadPhraseLine(Reader& r, std::string_view line) {
  JcSentence& s = r.s;
  int h = ++r.phrase;
  if (!r.IsPhraseNode(h)) return kBadLine;
  WordRecord& phrase = EditWord(s, h);
  phrase.phrase_flag = 1;
  std::size_t i = SkipBlanks(line, 1);
  int n = ReadNumber(line, i);
  char kind = i < line.size() ? line[i] : '\0';
  // The parser numbers phrases from 0, so with 5 words the head number 2 is node 8.
  int g = r.words + 1 + n;
  // A head of -1 has no digits where the number is read, so n is 0 and the minus sign lands in
  // `kind`. Such a phrase depends on nothing and becomes the root.
  if (kind == '-') {
    phrase.head_phrase = 0;
    s.root_phrase = h;
  } else if (!r.IsPhraseNode(g)) {
    return kBadLine;
  } else {
    phrase.head_phrase = g;
    // Kind 'A' is settled by the letter alone: it gets TG, and neither the relation table nor the
    // relation slot is used.
    if (kind == 'A') {
      AddRelation(s, g, h, "TG", 0);
      SetText(phrase.relation, "TG");
    } else {
      for (const RelationRow& row : RelationRows()) {
        if (!Contains(line, row.tag)) continue;
        // Skips the row when the further tag's presence is not what the row asks for. The search
        // then goes on, so a later row with the same tag can still hold.
        if (!row.further.empty() && Contains(line, row.further) == row.further_absent) continue;
        AddRelation(s, g, h, row.code, 0);
        SetText(phrase.relation, row.code);
        SetRelationSlot(s, h, row.code, g);
        if (!row.value_tag.empty()) SetText(phrase.case_value, TagValue(line, row.value_tag));
        if (row.code == "D22") MoveKaraKakuRelation(s, h, r.FirstPhraseNode());
        break;
      }
    }
  }
  for (const Tag& t : ParticleTags()) {
    if (Contains(line, t.text)) {
      SetText(phrase.particle, t.code);
      break;
    }
  }
  BuildCodeList(phrase.s_features, line, STags());
  BuildCodeList(phrase.ab_features, line, AbTags());
  // Must come after the relation and the feature list are set, because it tests B36 and takes h's
  // existing relation apart.
  if (CodeInList(Text(phrase.ab_features), "B36")) MoveSahenCommaRelation(s, h, r.FirstPhraseNode());
  return kSentenceRead;
}

// A reference of a frame template: 0, or the node of phrase field `field` that depends on p.
int ResolveField(const Reader& r, int p, std::string_view field, bool numbered) {
  const JcSentence& s = r.s;
  if (field.empty() || field[0] == '-') return 0;
  std::size_t i = 0;
  int ref = r.words + 1 + ReadNumber(field, i);
  // The referenced phrase must have been read already and must depend directly on p; otherwise the
  // reference is empty.
  if (ref > s.node_count || Word(s, ref).head_phrase != p) return 0;
  if (!numbered) return ref;
  std::string_view relation = Text(Word(s, ref).relation);
  // With frame code 2, a dependent with relation D1, D9 or D20 doesn't fill a numbered place.
  // Frame 1's leading reference is not numbered and skips these tests.
  if (Word(s, p).frame_code == '2' && (relation == "D1" || relation == "D9" || relation == "D20")) return 0;
  if (relation == "D1" && IsSymbolWord(s, HeadWordOf(s, ref))) return 0;
  return ref;
}

void AppendReference(JcSentence& s, std::string& tmpl, int ref) {
  std::string braced = "{" + std::to_string(ref) + "}";
  // A reference goes in whole or not at all, with a byte kept for the terminator. One that is left
  // out doesn't get its node marked K either.
  if (tmpl.size() + braced.size() > sizeof(TransferRecord::template_text) - 1) return;
  tmpl += braced;
  // An unfilled place is still written, as {0}, but has no node to mark.
  if (ref != 0) SetText(EditNode(s, ref).mark, "K");
}

void TakeHeadText(JcSentence& s, int p, std::string_view head) {
  int t = HeadLeafOf(s, p);
  if (Text(Word(s, t).pos_group) == "13") ++t;
  // The word "default" leaves the main text alone, so generation falls back on the word's
  // translations unless something else sets it.
  if (head == "default") return;
  std::size_t i = std::min(head.find('<'), head.size());
  std::size_t j = std::min(head.find('>'), head.size());
  TranslationEntry* first = Node(s, t).translations;
  // A head text may carry a code of up to three characters in angle brackets. "abc<12>" puts 12
  // into the first translation's code and leaves "abc" as main text. With no translation to hold
  // the code, the text is kept whole.
  if (i > 0 && j > 0 && j > i && j - i < 5 && first != nullptr) {
    SetText(first->code, head.substr(i + 1, j - i - 1));
    head = head.substr(0, i);
  }
  SetText(EditNode(s, t).main_text, head);
}

// Copies the pattern after the first '$' and replaces its references with node numbers in braces:
// V stands for p itself, and a number picks an entry of the list after the second '$'. With 5
// words, p = 8, a frame code that doesn't shift the list, and "V+2" with the list "0:1", the 2
// picks "1", which is node 7, and the result is "{8}+{7}" if 7 depends on 8.
void BuildFrameTemplate(Reader& r, int p, std::string_view line, std::size_t dollar1, std::size_t dollar2) {
  JcSentence& s = r.s;
  char frame = Word(s, p).frame_code;
  // Without a second '$' the list is empty, and every numbered reference resolves to 0.
  std::size_t fields_at = dollar2 == std::string_view::npos ? line.size() : dollar2 + 1;
  std::string tmpl;
  if (frame == '1') {
    int ref = ResolveField(r, p, PickField(frame, fields_at, line, 0), false);
    if (ref != 0) {
      AppendReference(s, tmpl, ref);
      tmpl += '+';
    }
  }
  auto fits = [&](std::size_t more) { return tmpl.size() + more <= sizeof(TransferRecord::template_text) - 1; };
  auto is_ref_char = [](char c) { return c == 'V' || c == '|' || std::isdigit(static_cast<unsigned char>(c)); };
  // The pattern ends at the first blank or at the second '$'. A search that finds nothing gives
  // the largest value and so drops out of the minimum.
  std::size_t end = std::min({line.find(' ', dollar1 + 1), dollar2, line.size()});
  // Digits, bars and V right after ASCII text belong to that text: "ab12" is copied as it stands.
  // After '+', a two-byte character or a reference they are read as references again.
  bool after_ascii = false;
  for (std::size_t i = dollar1 + 1; i < end;) {
    auto c = static_cast<unsigned char>(line[i]);
    if (IsDoubleByteLead(ByteCode::ShiftJis, c) && i + 1 < end) {
      if (fits(2)) tmpl.append(line.substr(i, 2));
      i += 2;
      after_ascii = false;
    } else if (c == '+' || !is_ref_char(static_cast<char>(c))) {
      if (fits(1)) tmpl += static_cast<char>(c);
      after_ascii = c != '+';
      ++i;
    } else if (after_ascii) {
      for (; i < end && is_ref_char(line[i]); ++i) {
        if (fits(1)) tmpl += line[i];
      }
      after_ascii = false;
    } else if (c == 'V') {
      AppendReference(s, tmpl, p);
      ++i;
    } else {
      std::size_t start = i;
      while (i < end && (std::isdigit(static_cast<unsigned char>(line[i])) || line[i] == '|')) ++i;
      std::size_t k = 0;
      // ReadNumber stops at the first bar, so "1|2" refers to 1, and the whole run is consumed.
      int number = ReadNumber(line.substr(start, i - start), k);
      AppendReference(s, tmpl, ResolveField(r, p, PickField(frame, fields_at, line, number), true));
    }
  }
  SetText(EditNode(s, p).template_text, tmpl);
}

int ReadFrameLine(Reader& r, std::string_view line) {
  JcSentence& s = r.s;
  std::size_t i = SkipBlanks(line, 1);
  int p = r.words + 1 + ReadNumber(line, i);
  if (!r.IsPhraseNode(p)) return kBadLine;
  ++i;  // the type letter
  EditWord(s, p).frame_code = i < line.size() ? line[i] : '\0';
  ++s.frame_lines;
  std::size_t dollar1 = line.find('$');
  if (dollar1 == std::string_view::npos) return kSentenceRead;
  // Finish hasn't run yet, so the count is brought up to the phrases read so far. ResolveField
  // tests against it, so a frame can only refer to phrases whose lines came before its own.
  s.node_count = r.phrase;
  LinkHeadChains(s);
  std::size_t head_start = std::min(i + 1, dollar1);
  if (head_start < dollar1 && line[head_start] == ' ') ++head_start;
  std::string_view head = line.substr(head_start, dollar1 - head_start);
  TakeHeadText(s, p, head.substr(0, 80));
  BuildFrameTemplate(r, p, line, dollar1, line.find('$', dollar1 + 1));
  return kSentenceRead;
}

void Finish(Reader& r) {
  JcSentence& s = r.s;
  int first = r.FirstPhraseNode();
  for (int k = first; k <= r.phrase; ++k) {
    EditWord(s, Word(s, k).left_child).left_sibling = 0;
    EditWord(s, Word(s, k).right_child).right_sibling = 0;
    // Phrases are chained by their numbers. The two ends point outside the phrases at first and
    // are set to 0 after the loop.
    EditWord(s, k).left_sibling = k - 1;
    EditWord(s, k).right_sibling = k + 1;
  }
  if (r.phrase >= first) {
    EditWord(s, first).left_sibling = 0;
    EditWord(s, r.phrase).right_sibling = 0;
  }
  s.node_count = r.phrase;
  s.root = r.phrase;
  AttachByRelations(s);
  BuildPhraseTree(s, 0, 0);
  MergeS3Phrases(s);
  // The head chains linked for the frame lines date from before the tree was built and merged, so
  // they are linked anew at the end.
  LinkHeadChains(s);
}

// Counts the word and phrase lines of the sentence and takes its header.
void PreScan(Reader& r, ParseBuffer& buffer) {
  // A look ahead only: the position is restored at the end. Phrase nodes are numbered after all
  // the words, so the words must be counted before the first phrase line can be read.
  std::size_t start = buffer.Position();
  std::string line;
  while (buffer.ReadLine(line)) {
    if (line[0] == 'E') break;
    if (line[0] == '!') ++r.words;
    if (line[0] == '*') ++r.phrases;
    if (line[0] == '#') SetText(r.s.header, std::string_view(line).substr(0, 18));
  }
  buffer.SetPosition(start);
}

// Consumes the 'E' line too, so the next call starts with the following sentence.
void SkipToSentenceEnd(ParseBuffer& buffer) {
  std::string line;
  while (buffer.ReadLine(line)) {
    if (line[0] == 'E') return;
  }
}

}  // namespace

// Returns the tag's text without its brackets but with its name: "<WO:12>" with the prefix "<WO"
// gives "WO:12". The '>' is looked for 4 to 9 bytes after the '<'; if none is there, the rest of
// the line is returned. A missing tag gives "***".
std::string TagValue(std::string_view line, std::string_view prefix) {
  std::size_t at = line.find(prefix);
  if (at == std::string_view::npos) return "***";
  line = WithoutLineEnd(line);
  std::size_t end = line.size();
  for (std::size_t k = 4; k <= 9 && at + k < line.size(); ++k) {
    if (line[at + k] == '>') {
      end = at + k;
      break;
    }
  }
  return std::string(line.substr(at + 1, end - at - 1));
}

// Frames 1, 3 and 4 have an extra field at the front, so a number picks the field after the one it
// would pick elsewhere. In "a:b c", number 1 gives "b" for frame 1 and "a" for frame 2. A number
// beyond the list gives its last field, here "c".
std::string PickField(char frame_code, std::size_t position, std::string_view line, int number) {
  int k = number + ((frame_code == '1' || frame_code == '3' || frame_code == '4') ? 1 : 0);
  if (k < 1) k = 1;
  std::string_view list = WithoutLineEnd(line.substr(std::min(position, line.size())));
  std::string_view field;
  for (int index = 1;; ++index) {
    std::size_t sep = list.find_first_of(": ");
    field = list.substr(0, sep);
    if (index == k || sep == std::string_view::npos) break;
    list.remove_prefix(sep + 1);
  }
  return std::string(field);
}

int ReadParsedSentence(JcSentence& s, ParseBuffer& buffer, std::FILE* morph) {
  if (buffer.AtEnd()) return kBufferEnd;
  Reader r{s, morph};
  PreScan(r, buffer);
  if (morph != nullptr && std::fseek(morph, 0, SEEK_END) == 0) r.morph_size = std::ftell(morph);
  s.first_phrase = r.words == 0 ? 0 : r.words + 1;
  s.frame_lines = 0;
  // ReadPhraseLine raises this before use, so the first phrase gets node words + 1.
  r.phrase = r.words;
  // Every node of the sentence needs a record, and the joins of the tree a few more.
  if (r.words + r.phrases >= kMaxNodes) {
    s.first_phrase = 0;
    SkipToSentenceEnd(buffer);
    return kBadLine;
  }
  std::string line;
  while (buffer.ReadLine(line)) {
    int result = kSentenceRead;
    switch (line[0]) {
      case 'E':
        Finish(r);
        return kSentenceRead;
      case '*':
        result = ReadPhraseLine(r, line);
        break;
      case '/':
        result = ReadFrameLine(r, line);
        break;
      case '!':
        // Word lines need MORPH.TMP, so without the file the first of them rejects the sentence.
        result = morph == nullptr ? kBadLine : ReadWordLine(r, line);
        break;
      default:
        break;
    }
    if (result != kSentenceRead) {
      // The sentence is rejected whole: nothing of it is transferred.
      s.node_count = 0;
      // Only phrase, frame and word lines can fail, so this sentence's 'E' line is still ahead and
      // the skip can't run into the next sentence.
      SkipToSentenceEnd(buffer);
      return result;
    }
  }
  // The buffer ended without an 'E' line; what was read is still completed as a sentence.
  Finish(r);
  return kSentenceRead;
}

}  // namespace karavel::transfer
