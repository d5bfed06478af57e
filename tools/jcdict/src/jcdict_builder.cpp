#include "jcdict_builder.h"

#include <charconv>
#include <set>

#include "karavel/platform/bounded_field.h"
#include "karavel/platform/codepage.h"

namespace karavel::jcdict {
namespace {

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  for (;;) {
    std::size_t end = line.find('\t', at);
    fields.push_back(line.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos) return fields;
    at = end + 1;
  }
}

bool ToInt(std::string_view text, int& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// Copies a text into a fixed field whole, or reports that it does not fit.
template <std::size_t N>
bool Put(char (&field)[N], std::string_view text, std::size_t limit, const char* what, std::string& error) {
  if (text.size() > limit || text.size() >= N) {
    error = std::string(what) + " \"" + std::string(text) + "\" is longer than " + std::to_string(limit) + " bytes";
    return false;
  }
  BoundedCopy(field, text, ByteCode::ShiftJis);
  return true;
}

bool AllDoubleByte(std::string_view sjis) {
  for (std::size_t i = 0; i < sjis.size(); i += 2) {
    if (!IsDoubleByteLead(ByteCode::ShiftJis, static_cast<unsigned char>(sjis[i]))) return false;
  }
  return true;
}

// Five-row verbs whose e-row form is no potential: the types of ください and the literary ワ行.
bool HasPotential(int type) { return type >= 2 && type <= 12 && type != 11; }

// Verbs that say a state and have no potential of their own (ある, 要る, 分かる).
bool IsStative(std::string_view headword_utf8) {
  static const std::set<std::string_view> kStative = {"ある", "有る", "在る", "要る", "分かる", "わかる", "解る"};
  return kStative.contains(headword_utf8);
}

// The stem in brackets that opens a headword ("(い)る": い), empty when there is none.
std::string_view ReadAsStem(std::string_view headword) {
  if (!headword.starts_with('(')) return {};
  const std::size_t close = headword.find(')');
  return close == std::string_view::npos || close + 1 == headword.size() ? std::string_view() : headword.substr(1, close - 1);
}

// The lines a headword with a particle in square brackets stands for: a set phrase whose particle
// casual speech drops or leaves a pause for ("のど[が]渇く": のどが渇く, のど渇く and のど、渇く, so のど渇いた and
// ご飯、食べた？ read as 渴了 and 吃饭了吗？ too). A line
// without brackets stands for itself. False, with the reason, for a bracket not closed or a phrase
// missing a part around it.
bool SpellingsOf(std::string_view line, std::vector<std::string>& spellings, std::string& error) {
  const std::string_view head = line.substr(0, line.find('\t'));
  const std::string_view rest = line.substr(head.size());
  const std::size_t open = head.find('[');
  const std::size_t close = head.find(']');
  if (open == std::string_view::npos && close == std::string_view::npos) {
    spellings = {std::string(line)};
    return true;
  }
  if (open == std::string_view::npos || close == std::string_view::npos || close < open + 2 || open == 0 ||
      close + 1 == head.size() || rest.starts_with("\tc\t")) {
    error = "a dropped particle is one [particle] between the words of a set phrase";
    return false;
  }
  const std::string before(head.substr(0, open));
  const std::string after(head.substr(close + 1));
  spellings = {before + std::string(head.substr(open + 1, close - open - 1)) + after + std::string(rest),
               before + after + std::string(rest), before + "、" + after + std::string(rest)};
  return true;
}

// Literary forms (文語命令形 ...) keep their stem in speech.
bool IsLiteraryForm(const ConjugationForm& form) {
  return Utf16ToUtf8(ToUtf16(CodePage::ShiftJis, form.name)).starts_with("文語");
}

}  // namespace

int DictionaryBuilder::FormNamed(int type, std::u16string_view name) const {
  for (int k = 1; k < kMaxConjForms && grammar_.conjugations.forms[type][k].name[0] != '\0'; ++k) {
    if (ToUtf16(CodePage::ShiftJis, grammar_.conjugations.forms[type][k].name) == name) return k;
  }
  return 0;
}

void DictionaryBuilder::AddPotentials(BuildReport& report) {
  constexpr int kVowelVerb = 1;
  constexpr int kVerbGroup = 2, kIntransitive = 2;
  const std::string able = engine::Utf8ToQx(chinese_, "能");
  const std::string stative_class = "VP";
  // Vowel-verb stems the sources give already, listed potentials (乗れる) and verbs of their own
  // (入れる) alike.
  std::set<std::string> vowel_stems;
  for (const DictionaryItem& item : items_) {
    const DictEntry& e = item.entry;
    if (e.group == kVerbGroup && e.conj_type == kVowelVerb) vowel_stems.insert(e.headword);
  }
  std::set<std::string> done;
  const std::size_t count = items_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const DictEntry verb = items_[i].entry;
    if (verb.group != kVerbGroup || !HasPotential(verb.conj_type) || verb.conj_form != 0 ||
        verb.class_code == stative_class || verb.chinese[0] == '&') {
      continue;
    }
    std::string_view chinese = verb.chinese;
    // A split translation (verb/object, a gap for an argument) has no single place for 能.
    if (chinese.find('/') != std::string_view::npos || engine::QxToUtf8(chinese_, chinese).find("…") != std::string::npos) {
      continue;
    }
    const int imperative = FormNamed(verb.conj_type, u"命令形");
    std::string stem = std::string(verb.headword) + grammar_.conjugations.forms[verb.conj_type][imperative].ending;
    std::string base = std::string(verb.headword) + grammar_.conjugations.forms[verb.conj_type][FormNamed(verb.conj_type, u"基本形")].ending;
    if (imperative == 0 || IsStative(Utf16ToUtf8(ToUtf16(CodePage::ShiftJis, base))) || vowel_stems.contains(stem) ||
        !done.insert(stem).second) {
      continue;
    }
    DictEntry e{};
    e.group = kVerbGroup;
    e.subgroup = kIntransitive;
    e.conj_type = kVowelVerb;
    e.weight = verb.weight;
    std::string error;
    if (!Put(e.headword, stem, 41, "headword", error) || !Put(e.chinese, able + std::string(chinese), 41, "Chinese", error) ||
        !Put(e.class_code, stative_class, 5, "class code", error) || !Put(e.code, "000", 4, "code", error)) {
      continue;  // too long for a field: the verb keeps no potential
    }
    e.connection_row = FindRow(e.group, e.subgroup, e.conj_type, 0, stem);
    if (e.connection_row < 0) {
      report.errors.push_back("potential of \"" + Utf16ToUtf8(ToUtf16(CodePage::ShiftJis, base)) + "\": no connection row");
      continue;
    }
    items_.push_back({e, {}});
    ++report.entries;
  }
}

void DictionaryBuilder::AddSource(std::string_view name, std::string_view tsv, BuildReport& report) {
  int number = 0;
  std::size_t at = 0;
  while (at <= tsv.size()) {
    std::size_t end = tsv.find('\n', at);
    std::string_view line = tsv.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = end == std::string_view::npos ? tsv.size() + 1 : end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.starts_with("#")) continue;
    std::string error;
    if (line.starts_with("+\t")) {
      if (!AddPart(line, error)) {
        report.errors.push_back(std::string(name) + ":" + std::to_string(number) + ": " + error);
        DropCompound();
      }
      continue;
    }
    if (!EndCompound(error)) {
      report.errors.push_back(std::string(name) + ":" + std::to_string(head_line_) + ": " + error);
      DropCompound();
      error.clear();
    }
    head_line_ = number;
    std::size_t before = items_.size();
    std::vector<std::string> spellings;
    bool added = SpellingsOf(line, spellings, error);
    for (std::size_t k = 0; added && k < spellings.size(); ++k) added = AddLine(spellings[k], error);
    if (!added) {
      items_.resize(before);
      report.errors.push_back(std::string(name) + ":" + std::to_string(number) + ": " + error);
      continue;
    }
    ++report.lines;
    report.entries += static_cast<int>(items_.size() - before);
  }
  std::string error;
  if (!EndCompound(error)) {
    report.errors.push_back(std::string(name) + ":" + std::to_string(head_line_) + ": " + error);
    DropCompound();
  }
}

void DictionaryBuilder::DropCompound() {
  if (!items_.empty() && items_.back().entry.group == kCompoundHead) items_.pop_back();
  compound_ = static_cast<std::size_t>(-1);
}

int DictionaryBuilder::FindRow(int group, int position, int type, int form, const std::string& stem) const {
  const ConnectionTables& t = grammar_.connections;
  int first_form = type == 0 ? 0 : 1;
  // A row bound to this word first, then the part of speech, then its group.
  for (int pass = 0; pass < 3; ++pass) {
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
      const ConnectionRow& row = t.rows[r];
      bool word_ok = pass == 0 ? !stem.empty() && t.RowWord(static_cast<int>(r)) == stem
                               : t.RowWord(static_cast<int>(r)).empty();
      int wanted_position = pass == 2 ? 0 : position;
      if (row.group == group && row.position == wanted_position && row.conj_type == type &&
          row.conj_form == first_form && word_ok) {
        return static_cast<int>(r) + (form > 0 ? form - 1 : 0);
      }
    }
  }
  return -1;
}

// Reads the fields every line shares into `entry` and gives the stem of a conjugating word.
bool DictionaryBuilder::ParseEntry(const std::vector<std::string_view>& f, DictEntry& entry, std::string& stem,
                                   int& form, std::string& error) const {
  int group = 0, position = 0, type = 0, weight = 10;
  std::size_t dot = f[1].find('.');
  if (dot == std::string_view::npos || !ToInt(f[1].substr(0, dot), group) || !ToInt(f[1].substr(dot + 1), position) ||
      group < 1 || group >= kMaxPosGroups || position < 0 || position >= kMaxPositions ||
      grammar_.parts_of_speech.entries[group][position].name[0] == '\0') {
    error = "no part of speech \"" + std::string(f[1]) + "\"";
    return false;
  }
  bool conjugates = grammar_.parts_of_speech.entries[group][position].has_conjugation != 0;
  std::string_view type_text = f[2];
  form = 0;
  if (std::size_t colon = type_text.find(':'); colon != std::string_view::npos) {
    if (!ToInt(type_text.substr(colon + 1), form) || form < 1 || form >= kMaxConjForms) form = -1;
    type_text = type_text.substr(0, colon);
  }
  if (!ToInt(type_text, type) || type < 0 || type > grammar_.conjugations.type_count || (type != 0) != conjugates ||
      form < 0 || (form > 0 && grammar_.conjugations.forms[type][form].name[0] == '\0')) {
    error = "conjugation type \"" + std::string(f[2]) + "\" does not suit part of speech " + std::string(f[1]);
    return false;
  }
  if (f.size() == 8 && (!ToInt(f[7], weight) || weight < 1 || weight > 1000)) {
    error = "bad weight";
    return false;
  }
  std::u16string wide = Utf8ToUtf16(f[0]);
  std::string headword = FromUtf16(CodePage::ShiftJis, wide);
  if (headword.empty() || ToUtf16(CodePage::ShiftJis, headword) != wide || !AllDoubleByte(headword)) {
    error = "headword \"" + std::string(f[0]) + "\" is not full-width Shift-JIS text";
    return false;
  }
  std::string chinese = engine::Utf8ToQx(chinese_, f[3]);
  if (f[3].empty() || engine::QxToUtf8(chinese_, chinese) != f[3]) {
    error = "Chinese \"" + std::string(f[3]) + "\" does not convert to GB2312 (no QX code)";
    return false;
  }
  entry = DictEntry{};
  entry.group = static_cast<std::uint8_t>(group);
  entry.subgroup = static_cast<std::uint8_t>(position);
  entry.conj_type = static_cast<std::uint8_t>(type);
  entry.weight = static_cast<std::int16_t>(weight);
  // The transfer keeps a class code of 5 and a code of 4 bytes with each translation.
  if (!Put(entry.chinese, chinese, 41, "Chinese", error) || !Put(entry.class_code, f[4], 5, "class code", error) ||
      !Put(entry.code, f[5], 4, "code", error) || !Put(entry.semantic, f[6], 13, "semantic codes", error)) {
    return false;
  }
  stem = headword;
  if (type == 0) return true;
  // The base form's ending comes off; the stem carries the entry.
  const ConjugationForm* base = nullptr;
  for (int k = 1; k < kMaxConjForms && grammar_.conjugations.forms[type][k].name[0] != '\0'; ++k) {
    if (Utf16ToUtf8(ToUtf16(CodePage::ShiftJis, grammar_.conjugations.forms[type][k].name)) == "基本形") {
      base = &grammar_.conjugations.forms[type][k];
      break;
    }
  }
  std::string_view ending = base != nullptr ? base->ending : "";
  if (base == nullptr || !std::string_view(headword).ends_with(ending)) {
    error = "\"" + std::string(f[0]) + "\" does not end in the base-form ending of type " + std::to_string(type);
    return false;
  }
  stem.resize(headword.size() - ending.size());
  return true;
}

bool DictionaryBuilder::AddLine(std::string_view line, std::string& error) {
  std::vector<std::string_view> f = Fields(line);
  if (f.size() < 7 || f.size() > 8) {
    error = "a line has 7 or 8 fields: headword, part of speech, type, Chinese, class, code, semantic [, weight]";
    return false;
  }
  if (f[1] == "c") return StartCompound(f, error);
  // "(い)る": the word written る that reads as the stem in brackets, い (いる), as speech spells it
  // (持ってる; 買っとく: "(お)っとく"). It goes on the connection rows bound to that stem, which name
  // the word the analysis reports.
  const std::string_view read_as = ReadAsStem(f[0]);
  const std::string written(f[0].substr(read_as.empty() ? 0 : read_as.size() + 2));
  f[0] = written;
  DictEntry entry;
  std::string stem;
  int fixed_form = 0;
  if (!ParseEntry(f, entry, stem, fixed_form, error)) return false;
  const bool spoken = !read_as.empty();
  const std::string row_stem = spoken ? FromUtf16(CodePage::ShiftJis, Utf8ToUtf16(read_as)) : stem;
  if (spoken && entry.conj_type == 0) {
    error = "only a conjugating word reads as another stem";
    return false;
  }
  if (fixed_form != 0) {
    error = "only compound parts give a form";
    return false;
  }
  const int type = entry.conj_type;
  auto add = [&](std::string_view word, int form) {
    DictEntry e = entry;
    e.conj_form = static_cast<std::uint8_t>(form);
    e.connection_row = FindRow(e.group, e.subgroup, type, form, row_stem);
    if (e.connection_row < 0) {
      error = "no connection row for part of speech " + std::string(f[1]) + " type " + std::to_string(type);
      return false;
    }
    if (spoken && grammar_.connections.RowWord(e.connection_row) != row_stem) {
      error = "no connection row bound to the stem it reads as";
      return false;
    }
    if (!Put(e.headword, word, 41, "headword", error)) return false;
    items_.push_back({e, {}});
    return true;
  };
  if (type == 0 || !stem.empty()) return add(stem, 0);
  // No stem: one entry per form, under its ending. Speech drops no stem of a literary form.
  for (int form = 1; form < kMaxConjForms && grammar_.conjugations.forms[type][form].name[0] != '\0'; ++form) {
    std::string_view ending = grammar_.conjugations.forms[type][form].ending;
    if (spoken && IsLiteraryForm(grammar_.conjugations.forms[type][form])) continue;
    if (!ending.empty() && !add(ending, form)) return false;
  }
  return true;
}

// A compound: its head line (part of speech "c") names the whole, its parts follow on lines
// that begin with "+". The head is indexed under the parts' text up to the last part's stem.
bool DictionaryBuilder::StartCompound(const std::vector<std::string_view>& f, std::string& error) {
  std::vector<std::string_view> as_noun = f;
  as_noun[1] = "6.1";
  as_noun[2] = "0";
  DictEntry head;
  std::string headword;
  int form = 0;
  if (!ParseEntry(as_noun, head, headword, form, error)) return false;
  head.group = kCompoundHead;
  head.subgroup = 0;
  head.connection_row = -1;
  if (!Put(head.headword, headword, 41, "headword", error)) return false;
  items_.push_back({head, {}});
  compound_ = items_.size() - 1;
  return true;
}

bool DictionaryBuilder::AddPart(std::string_view line, std::string& error) {
  std::vector<std::string_view> f = Fields(line);
  f.erase(f.begin());
  if (compound_ >= items_.size() || items_.back().entry.group != kCompoundHead) {
    error = "a compound part without its head";
    return false;
  }
  if (f.size() != 7) {
    error = "a part line is \"+\", headword, part of speech, type[:form], Chinese, class, code, semantic";
    return false;
  }
  DictionaryItem& compound = items_[compound_];
  if (!compound.parts.empty() && compound.parts.back().conj_type != 0 && compound.parts.back().conj_form == 0) {
    error = "only the last part of a compound may leave its form open";
    return false;
  }
  DictEntry part;
  std::string stem;
  int form = 0;
  if (!ParseEntry(f, part, stem, form, error)) return false;
  if (stem.empty()) {
    error = "a compound part needs a stem";
    return false;
  }
  part.conj_form = static_cast<std::uint8_t>(form);
  part.connection_row = FindRow(part.group, part.subgroup, part.conj_type, 0, stem);
  if (part.connection_row < 0 || !Put(part.headword, stem, 41, "headword", error)) {
    if (error.empty()) error = "no connection row for the part";
    return false;
  }
  compound.parts.push_back(part);
  return true;
}

bool DictionaryBuilder::EndCompound(std::string& error) {
  if (compound_ >= items_.size()) return true;
  DictionaryItem& compound = items_[compound_];
  compound_ = static_cast<std::size_t>(-1);
  // The index key: every part as written, the last one up to its stem.
  std::string key;
  for (std::size_t i = 0; i < compound.parts.size(); ++i) {
    const DictEntry& part = compound.parts[i];
    key += part.headword;
    if (i + 1 < compound.parts.size() && part.conj_type != 0) {
      key += grammar_.conjugations.forms[part.conj_type][part.conj_form].ending;
    }
  }
  if (compound.parts.size() < 2) {
    error = "a compound has at least two parts";
  } else if (key != compound.entry.headword) {
    error = "the compound's headword is not its parts' text \"" + Utf16ToUtf8(ToUtf16(CodePage::ShiftJis, key)) + "\"";
  }
  return error.empty();
}

}  // namespace karavel::jcdict
