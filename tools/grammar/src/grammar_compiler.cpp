/*
 * Turns the three grammar sources into the four resources. The two text sources are re-encoded
 * first and parsed back from the encoded bytes, so the rules are checked against exactly what will
 * be written out. Rules are then read line by line: rows are appended in file order and classes
 * get their numbers at first use, while costs are only queued. After the last line the queue is
 * applied and the rows and the cost matrix are encoded. A failing step leaves its reason in a
 * string and returns false up the chain, and the first fault ends the run.
 */
#include "grammar_compiler.h"

#include <charconv>
#include <map>
#include <memory>
#include <sstream>

#include "karavel/engine/grammar/grammar_tables.h"
#include "karavel/platform/codepage.h"

namespace karavel::grammar {
namespace {

std::string ToSjis(std::string_view utf8) { return FromUtf16(CodePage::ShiftJis, Utf8ToUtf16(utf8)); }

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one. The result therefore
// has at least one part, which ParseTypes needs for range[0] and range.back(). The parts are
// views, so the text must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  for (;;) {
    std::size_t end = text.find(separator, at);
    parts.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos) return parts;
    at = end + 1;
  }
}

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The whole text must be the number: "12x", an empty text and an overflow all fail. A minus sign
// is accepted, so callers check the range themselves.
bool ToInt(std::string_view text, int& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// Class names of one side (left or right), numbered in order of first use by a row.
class ClassNames {
 public:
  int Use(const std::string& name) {
    // The size is taken before the insertion, so a new name gets the next number from 0; a known
    // name keeps the number it has.
    auto [it, added] = ids_.try_emplace(name, static_cast<int>(ids_.size()));
    return it->second;
  }
  const std::map<std::string, int>& ids() const { return ids_; }
  int count() const { return static_cast<int>(ids_.size()); }

 private:
  std::map<std::string, int> ids_;
};

// Good for one rule file: rows, classes and costs pile up in the members and are not reset. The
// two tables are held by reference and must outlive the object.
class RuleCompiler {
 public:
  RuleCompiler(const PartOfSpeechTable& pos, const ConjugationTable& conj) : pos_(pos), conj_(conj) {}

  bool Compile(std::string_view rules, GrammarResources& out, std::string& error) {
    int number = 0;
    for (std::string_view line : Split(rules, '\n')) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // A # cuts the line wherever it stands, so no name or word in the rules can contain one.
      if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
      std::vector<std::string> w = Words(line);
      if (w.empty()) continue;
      line_ = number;
      if (!Line(w)) {
        error = "connect.txt line " + std::to_string(number) + ": " + error_;
        return false;
      }
    }
    // Faults found after the last line belong to no single line, so these two messages carry no
    // line number.
    if (open_forms_ != nullptr) return Fail(error, "a form list is not closed with end");
    if (!has_boundary_) return Fail(error, "no boundary row");
    // Costs wait until every row is read. Only then does * cover all classes, and a cost may stand
    // above the rows that introduce its classes.
    for (const PendingCost& c : costs_) {
      if (!ApplyCost(c)) {
        error = "connect.txt line " + std::to_string(c.line) + ": " + error_;
        return false;
      }
    }
    std::vector<ConnectionRow> rows;
    std::vector<std::string> words;
    for (const Row& r : rows_) {
      rows.push_back(ConnectionRow{static_cast<std::uint8_t>(r.left), static_cast<std::uint8_t>(r.right),
                                   r.group, r.position, r.type, r.form, 0});
      words.push_back(r.word);
    }
    if (!EncodeConnectionTable(rows, words, out.connection_table, error)) return false;
    out.connection_matrix = EncodeConnectionMatrix(static_cast<std::uint32_t>(left_.count()),
                                                   static_cast<std::uint32_t>(right_.count()), Cells());
    return true;
  }

 private:
  // left and right are numbers from two separate counts, so equal numbers on the two sides are
  // unrelated. type and form are 0 in a row that does not conjugate.
  struct Row {
    int left, right;
    std::uint8_t group, position, type, form;
    std::string word;  // Shift-JIS
  };
  // The class lists stay as text until all rows are known; line lets a late error still name its
  // source.
  struct PendingCost {
    int line;
    std::string lefts, rights;
    int value;
  };

  bool Fail(std::string& error, std::string_view why) {
    error = std::string(why);
    return false;
  }
  bool Bad(std::string why) {
    error_ = std::move(why);
    return false;
  }

  // The word count is part of each match, so a known keyword with too many or too few words ends
  // as "unknown line".
  bool Line(const std::vector<std::string>& w) {
    // While a list is open, other keywords have no meaning: each line is an entry until one begins
    // with end.
    if (open_forms_ != nullptr) {
      if (w[0] == "end") {
        open_forms_ = nullptr;
        return true;
      }
      // The form name is stored in Shift-JIS because AddConjugatedRows looks it up by the name in
      // the parsed conjugation table. A repeated name replaces the earlier entry.
      if (w.size() != 2) return Bad("a form line is \"<form name> <left class>\"");
      (*open_forms_)[ToSjis(w[0])] = w[1];
      return true;
    }
    if (w[0] == "forms" && w.size() == 2) {
      // Opening a name again adds to the same list. The pointer stays valid because map elements
      // do not move when others are inserted.
      open_forms_ = &form_lists_[w[1]];
      return true;
    }
    if (w[0] == "boundary" && w.size() == 3) return Boundary(w[1], w[2]);
    if (w[0] == "pos" && w.size() == 4) return AddRow(w[1], "", w[2], w[3]);
    if (w[0] == "word" && w.size() == 5) return AddRow(w[1], w[2], w[3], w[4]);
    if (w[0] == "conj" && (w.size() == 5 || (w.size() == 7 && w[5] == "word"))) {
      return AddConjugatedRows(w[1], w[2], w[3], w[4], w.size() == 7 ? w[6] : "");
    }
    if (w[0] == "set" && w.size() == 3) {
      // The last definition of a set wins, even for cost lines above it, since sets are expanded
      // when the costs are applied.
      sets_[w[1]] = w[2];
      return true;
    }
    if (w[0] == "cost" && w.size() == 4) {
      int value = 0;
      if (!ToInt(w[3], value) || value < 0 || value > 255) return Bad("a cost is a number from 0 to 255");
      costs_.push_back({line_, w[1], w[2], value});
      return true;
    }
    return Bad("unknown line");
  }

  bool Boundary(const std::string& left, const std::string& right) {
    // Keeps the boundary at row 0 and also turns away a second one.
    if (!rows_.empty()) return Bad("the boundary must be the first row");
    has_boundary_ = true;
    rows_.push_back({left_.Use(left), right_.Use(right), 0, 0, 0, 0, ""});
    return true;
  }

  // "6.1" gives group 6, position 1. Position 0 is allowed but group 0 is not, as the boundary row
  // uses it. The bounds must be tested before the entry is indexed.
  bool ParsePos(const std::string& text, int& group, int& position) {
    std::vector<std::string_view> parts = Split(text, '.');
    if (parts.size() != 2 || !ToInt(parts[0], group) || !ToInt(parts[1], position) || group < 1 ||
        group >= kMaxPosGroups || position < 0 || position >= kMaxPositions ||
        pos_.entries[group][position].name[0] == '\0') {
      return Bad("no part of speech " + text + " in HINSI_TBL");
    }
    return true;
  }

  bool AddRow(const std::string& pos, const std::string& word, const std::string& left, const std::string& right) {
    if (!has_boundary_) return Bad("the boundary must be the first row");
    int group = 0, position = 0;
    if (!ParsePos(pos, group, position)) return false;
    rows_.push_back({left_.Use(left), right_.Use(right), static_cast<std::uint8_t>(group),
                     static_cast<std::uint8_t>(position), 0, 0, ToSjis(word)});
    return true;
  }

  // "1-3,5" gives 1, 2, 3, 5; a single number is a range whose two ends are the same part. Type 0
  // is refused because it marks a row without conjugation.
  bool ParseTypes(const std::string& text, std::vector<int>& types) {
    for (std::string_view part : Split(text, ',')) {
      std::vector<std::string_view> range = Split(part, '-');
      int first = 0, last = 0;
      if (range.size() > 2 || !ToInt(range[0], first) || !ToInt(range.back(), last) || first < 1 ||
          last < first || last > conj_.type_count) {
        return Bad("bad conjugation types " + text);
      }
      for (int t = first; t <= last; ++t) types.push_back(t);
    }
    return true;
  }

  bool AddConjugatedRows(const std::string& pos, const std::string& type_text, const std::string& right,
                         const std::string& list_name, const std::string& word) {
    if (!has_boundary_) return Bad("the boundary must be the first row");
    int group = 0, position = 0;
    std::vector<int> types;
    if (!ParsePos(pos, group, position) || !ParseTypes(type_text, types)) return false;
    auto list = form_lists_.find(list_name);
    if (list == form_lists_.end()) return Bad("no form list " + list_name);
    for (int type : types) {
      // Each form gets its own row, in form order and without gaps, so form f of a type is f - 1
      // rows after form 1. DictionaryBuilder::FindRow counts on this. The first empty name ends
      // the type's forms.
      for (int form = 1; form < kMaxConjForms && conj_.forms[type][form].name[0] != '\0'; ++form) {
        auto left = list->second.find(conj_.forms[type][form].name);
        if (left == list->second.end()) {
          return Bad("form list " + list_name + " lacks form " + std::to_string(form) + " of type " +
                     std::to_string(type));
        }
        rows_.push_back({left_.Use(left->second), right_.Use(right), static_cast<std::uint8_t>(group),
                         static_cast<std::uint8_t>(position), static_cast<std::uint8_t>(type),
                         static_cast<std::uint8_t>(form), ToSjis(word)});
      }
    }
    return true;
  }

  // A class list: names, @sets, or * for every class of the side.
  bool Resolve(const std::string& text, const ClassNames& side, std::vector<int>& ids, int depth = 0) {
    for (std::string_view part : Split(text, ',')) {
      std::string name(part);
      if (name == "*") {
        for (const auto& [n, id] : side.ids()) ids.push_back(id);
      } else if (name.starts_with("@")) {
        auto set = sets_.find(name.substr(1));
        // The depth limit stops sets that contain themselves. Each nested set adds one, so five
        // levels resolve and the sixth is reported as missing.
        if (set == sets_.end() || depth > 4) return Bad("no set " + name);
        if (!ResolveSet(set->second, side, ids, depth + 1)) return false;
      } else {
        // A class named directly in a cost must belong to this side, unlike one reached through a
        // set.
        auto it = side.ids().find(name);
        if (it == side.ids().end()) return Bad("no row uses the class " + name + " on this side");
        ids.push_back(it->second);
      }
    }
    return true;
  }
  // Sets may name classes of either side; only those of this side count.
  bool ResolveSet(const std::string& text, const ClassNames& side, std::vector<int>& ids, int depth) {
    for (std::string_view part : Split(text, ',')) {
      std::string name(part);
      if (name.starts_with("@")) {
        if (!Resolve(name, side, ids, depth)) return false;
      } else if (auto it = side.ids().find(name); it != side.ids().end()) {
        ids.push_back(it->second);
      } else if (!left_.ids().contains(name) && !right_.ids().contains(name)) {
        // A name found on neither side is still an error, so a misspelt class in a set does not
        // just vanish.
        return Bad("no row uses the class " + name);
      }
    }
    return true;
  }

  bool ApplyCost(const PendingCost& c) {
    std::vector<int> lefts, rights;
    if (!Resolve(c.lefts, left_, lefts) || !Resolve(c.rights, right_, rights)) return false;
    for (int l : lefts) {
      // Each left class is paired with each right class, and a later cost overwrites an earlier
      // one: general costs go first, exceptions after. A set with no class on this side changes
      // nothing.
      for (int r : rights) cost_[{l, r}] = c.value;
    }
    return true;
  }

  // One line of cells per left class: with 3 right classes, the pair (2, 1) lands at 2 * 3 + 1 =
  // 7. Pairs without a cost stay 0, which stands for an impossible join. Line has already limited
  // costs to 255, so the narrowing loses nothing.
  std::vector<std::uint8_t> Cells() const {
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(left_.count()) * right_.count(), 0);
    for (const auto& [cell, value] : cost_) {
      cells[static_cast<std::size_t>(cell.first) * right_.count() + cell.second] = static_cast<std::uint8_t>(value);
    }
    return cells;
  }

  const PartOfSpeechTable& pos_;
  const ConjugationTable& conj_;
  ClassNames left_, right_;
  std::vector<Row> rows_;
  // List name to form name in Shift-JIS to left class.
  std::map<std::string, std::map<std::string, std::string>> form_lists_;
  // Points into form_lists_ while a list is open, otherwise null.
  std::map<std::string, std::string>* open_forms_ = nullptr;
  std::map<std::string, std::string> sets_;
  std::vector<PendingCost> costs_;
  std::map<std::pair<int, int>, int> cost_;
  bool has_boundary_ = false;
  int line_ = 0;
  std::string error_;
};

}  // namespace

bool EncodeTextTable(std::string_view utf8, std::vector<std::uint8_t>& out, std::string& error) {
  out.clear();
  std::vector<std::string_view> lines = Split(utf8, '\n');
  // A final newline leaves an empty last part, which would become an extra blank line. Blank lines
  // further up are kept.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  for (std::string_view line : lines) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::u16string wide = Utf8ToUtf16(line);
    std::string sjis = FromUtf16(CodePage::ShiftJis, wide);
    // Converting back and comparing finds any character that does not survive the trip. On failure
    // out still holds the lines before it.
    if (ToUtf16(CodePage::ShiftJis, sjis) != wide) {
      error = "no Shift-JIS code for a character of \"" + std::string(line) + "\"";
      return false;
    }
    out.insert(out.end(), sjis.begin(), sjis.end());
    out.insert(out.end(), {'\r', '\n'});
  }
  out.push_back(kTableEndMark);
  return true;
}

bool CompileGrammar(std::string_view hinsi_utf8, std::string_view katuyou_utf8, std::string_view rules_utf8,
                    GrammarResources& out, std::string& error) {
  if (!EncodeTextTable(hinsi_utf8, out.part_of_speech, error) ||
      !EncodeTextTable(katuyou_utf8, out.conjugation, error)) {
    return false;
  }
  auto pos = std::make_unique<PartOfSpeechTable>();
  auto conj = std::make_unique<ConjugationTable>();
  if (!ParsePartOfSpeechTable(out.part_of_speech, *pos, error) ||
      !ParseConjugationTable(out.conjugation, *conj, error)) {
    return false;
  }
  // On failure out may already hold the two text resources, so the caller must discard it.
  return RuleCompiler(*pos, *conj).Compile(rules_utf8, out, error);
}

}  // namespace karavel::grammar
