// The interpreter of the text rule program. The program is speech data: every node, pattern and
// action is read through the controller's stream, offsets are checked, and a walk that leaves the
// program, loops or grows without end matches nothing.
#include "karavel/speech/text_rules.h"

#include <algorithm>
#include <cstring>

#include "karavel/speech/bytes.h"
#include "karavel/speech/gb_literals.h"
#include "karavel/speech/text_controller.h"

namespace karavel::speech {
namespace {

// Nodes visited in one evaluation and nesting of children; well-formed programs stay far below.
constexpr std::uint32_t kMaxNodeVisits = 4096;
constexpr std::uint32_t kMaxDepth = 64;
// Size of the stack buffer in MatchUpper; longer tokens do not match there.
constexpr std::uint32_t kMaxUpperLength = 32;
constexpr std::uint8_t kAlternativeMark = '`';

// Maps a letters token to the Chinese text read in its place. FindInTable takes the first row that
// matches.
struct TableRow {
  std::uint8_t matcher;   // kTestWhole: the token as it stands; kTestUpper: upper-cased
  const char* name;
  const GbText* replacement;
};

constexpr TableRow kMonthNameTable[] = {
    {kTestUpper, "JANUARY", &gb::kMonth1},   {kTestUpper, "FEBRUARY", &gb::kMonth2},
    {kTestUpper, "MARCH", &gb::kMonth3},     {kTestUpper, "APRIL", &gb::kMonth4},
    {kTestUpper, "MAY", &gb::kMonth5},       {kTestUpper, "JUNE", &gb::kMonth6},
    {kTestUpper, "JULY", &gb::kMonth7},      {kTestUpper, "AUGUST", &gb::kMonth8},
    {kTestUpper, "SEPTEMBER", &gb::kMonth9}, {kTestUpper, "OCTOBER", &gb::kMonth10},
    {kTestUpper, "NOVEMBER", &gb::kMonth11}, {kTestUpper, "DECEMBER", &gb::kMonth12},
    {kTestUpper, "JAN", &gb::kMonth1},       {kTestUpper, "FEB", &gb::kMonth2},
    {kTestUpper, "MAR", &gb::kMonth3},       {kTestUpper, "APR", &gb::kMonth4},
    {kTestUpper, "MAY", &gb::kMonth5},       {kTestUpper, "JUN", &gb::kMonth6},
    {kTestUpper, "JUL", &gb::kMonth7},       {kTestUpper, "AUG", &gb::kMonth8},
    {kTestUpper, "SEP", &gb::kMonth9},       {kTestUpper, "OCT", &gb::kMonth10},
    {kTestUpper, "NOV", &gb::kMonth11},      {kTestUpper, "DEC", &gb::kMonth12},
};

// Rows marked kTestWhole are case-sensitive: "m" is a metre here, while "M" matches no row. Names
// are compared over their full length, so "CM" does not hit "CMHG".
constexpr TableRow kUnitNameTable[] = {
    {kTestWhole, "h", &gb::kUnitHour},          {kTestUpper, "MMHG", &gb::kUnitMmHg},
    {kTestUpper, "CMHG", &gb::kUnitCmHg},       {kTestUpper, "GALL", &gb::kUnitGallon},
    {kTestUpper, "KGF", &gb::kUnitKgf},         {kTestUpper, "DAL", &gb::kUnitDecalitre},
    {kTestUpper, "DAG", &gb::kUnitDecagram},    {kTestUpper, "GAM", &gb::kUnitDecametre},
    {kTestUpper, "MOL", &gb::kUnitMole},        {kTestUpper, "EV", &gb::kUnitElectronVolt},
    {kTestUpper, "HZ", &gb::kUnitHertz},        {kTestUpper, "CM", &gb::kUnitCentimetre},
    {kTestUpper, "DM", &gb::kUnitDecimetre},    {kTestUpper, "KG", &gb::kUnitKilogram},
    {kTestUpper, "KL", &gb::kUnitKilolitre},    {kTestUpper, "KM", &gb::kUnitKilometre},
    {kTestUpper, "YD", &gb::kUnitYard},         {kTestUpper, "MG", &gb::kUnitMilligram},
    {kTestUpper, "ML", &gb::kUnitMillilitre},   {kTestUpper, "ATM", &gb::kUnitAtmosphere},
    {kTestUpper, "LUX", &gb::kUnitLux},         {kTestUpper, "CAL", &gb::kUnitCalorie},
    {kTestUpper, "MPA", &gb::kUnitMegapascal},  {kTestUpper, "PA", &gb::kUnitPascal},
    {kTestUpper, "OZ", &gb::kUnitOunce},        {kTestUpper, "PT", &gb::kUnitPint},
    {kTestUpper, "IN", &gb::kUnitInch},         {kTestUpper, "FT", &gb::kUnitFoot},
    {kTestUpper, "MM", &gb::kUnitMillimetre},   {kTestUpper, "KV", &gb::kUnitKilovolt},
    {kTestUpper, "QT", &gb::kUnitQuart},        {kTestWhole, "g", &gb::kUnitGram},
    {kTestWhole, "m", &gb::kUnitMetre},         {kTestUpper, "MIN", &gb::kUnitMinute},
};

const std::uint8_t* Bytes(const char* text) { return reinterpret_cast<const std::uint8_t*>(text); }

// The pattern comes first here, while FindBytes takes the searched text first.
bool Occurs(const std::uint8_t* pattern, std::uint32_t m, const std::uint8_t* text, std::uint32_t n) {
  return FindBytes(text, n, pattern, m) != nullptr;
}

// Whether any backquote-separated alternative of the pattern occurs inside the text.
bool AnyAlternativeOccurs(const std::uint8_t* text, std::uint32_t n, const std::uint8_t* pattern, std::uint32_t m) {
  // Tries the alternatives from left to right. For "AB`C" the first spans bytes 0 to 2, then begin
  // becomes 3 and the last one runs to m = 4.
  std::uint32_t begin = 0;
  for (;;) {
    const std::uint8_t* mark = FindByte(pattern + begin, m - begin, kAlternativeMark);
    const std::uint32_t end = mark ? static_cast<std::uint32_t>(mark - pattern) : m;
    if (Occurs(pattern + begin, end - begin, text, n)) return true;
    if (!mark) return false;
    begin = end + 1;
  }
}

bool MatchWhole(std::uint8_t op, const std::uint8_t* t, std::uint32_t n, const std::uint8_t* p, std::uint32_t m) {
  return MatchPattern(op, t, n, p, m);
}

// Compares just the first m bytes of the token. A shorter token fails under any op, even
// kOpDiffers.
bool MatchPrefix(std::uint8_t op, const std::uint8_t* t, std::uint32_t n, const std::uint8_t* p, std::uint32_t m) {
  return n >= m && MatchPattern(op, t, m, p, m);
}

bool MatchUpper(std::uint8_t op, const std::uint8_t* t, std::uint32_t n, const std::uint8_t* p, std::uint32_t m) {
  if (n > kMaxUpperLength) return false;
  std::uint8_t upper[kMaxUpperLength];
  // Clearing bit 5 turns a to z into A to Z but alters other bytes too: the digit "1" (31h)
  // becomes 11h. The pattern is not converted, so it has to be in upper case.
  for (std::uint32_t i = 0; i < n; ++i) upper[i] = t[i] & 0xDF;
  return MatchPattern(op, upper, n, p, m);
}

// The first pattern byte says how many token bytes to compare, independent of the length of the
// rest. That lets a list be tested against a prefix: a count of 2 followed by "19`20" under
// kOpAnyOf accepts "1998".
bool MatchCountedPrefix(std::uint8_t op, const std::uint8_t* t, std::uint32_t n, const std::uint8_t* p,
                        std::uint32_t m) {
  return m >= 1 && n >= p[0] && MatchPattern(op, t, p[0], p + 1, m - 1);
}

// Like the counted prefix, but for the last p[0] bytes of the token.
bool MatchCountedSuffix(std::uint8_t op, const std::uint8_t* t, std::uint32_t n, const std::uint8_t* p,
                        std::uint32_t m) {
  return m >= 1 && n >= p[0] && MatchPattern(op, t + n - p[0], p[0], p + 1, m - 1);
}

using Matcher = bool (*)(std::uint8_t, const std::uint8_t*, std::uint32_t, const std::uint8_t*, std::uint32_t);
// TestPattern indexes this by test − kTestWhole, so the order must follow the numbering of the
// five pattern tests.
constexpr Matcher kPatternMatchers[5] = {MatchWhole, MatchPrefix, MatchUpper, MatchCountedPrefix, MatchCountedSuffix};

bool CompareValue(std::uint8_t op, std::uint16_t value, std::uint16_t operand) {
  switch (op) {
    case kOpLess: return value < operand;
    case kOpGreater: return value > operand;
    case kOpSame: return value == operand;
    case kOpDiffers: return value != operand;
    default: return false;
  }
}

// One decoded node. Its length in the program varies with its optional fields, from 3 bytes to 11.
struct Node {
  std::uint8_t token = 0;   // index + 1; 0 never matches
  std::uint8_t test = 0;
  std::uint8_t op = 0;
  std::uint8_t child_count = 0;
  std::uint16_t child_offset = 0;
  std::uint16_t operand = 0;
  std::uint8_t priority = 0;
  std::uint16_t action = 0;
  bool has_children = false, has_action = false;
  std::uint32_t size = 3;
};

// Walks the rule trees depth first and leaves the best action in the controller. Siblings lie one
// after another, so Visit returns a node's own size to lead to the next; children sit elsewhere,
// at child_offset.
class RuleWalk {
 public:
  RuleWalk(TtsContext* context, TextControllerRecord& c) : context_(context), c_(c), rules_(c.rules) {}

  void Evaluate() {
    std::uint32_t offset = 5;
    for (int r = 0; r < c_.root_count && !failed_; ++r) offset += Visit(offset, 0, 0);
    // A fault also discards matches already found. With consumed at 0, RunRuleStep falls back to
    // the token's kind.
    if (failed_) c_.best_priority = c_.consumed = 0, c_.action_offset = 0;
  }

 private:
  bool ReadNode(std::uint32_t offset, Node* node) {
    // The flag is cleared once and tested once at the end, so a failure in any of the reads
    // between is caught.
    rules_->failed = false;
    if (!SeekResStream(rules_, offset)) return false;
    const std::uint8_t b0 = ReadResU8(rules_), b1 = ReadResU8(rules_);
    // The third byte is read only to step over it; nothing uses its value.
    ReadResU8(rules_);
    // The upper half of the first byte names the token, the lower half the test: 21h applies test
    // 1 to token 2, which is window index 1.
    node->token = b0 >> 4;
    node->test = b0 & 15;
    node->op = b1 >> 4;
    // The optional fields follow in a fixed order: children, operand, action. If b1 has all three
    // bits set, size is 3 + 3 + 2 + 3 = 11.
    if ((node->has_children = b1 & 8)) {
      node->child_count = ReadResU8(rules_);
      node->child_offset = ReadResU16(rules_);
      node->size += 3;
    }
    if (b1 & 4) {
      node->operand = ReadResU16(rules_);
      node->size += 2;
    }
    if ((node->has_action = b1 & 2)) {
      node->priority = ReadResU8(rules_);
      node->action = ReadResU16(rules_);
      node->size += 3;
    }
    return !rules_->failed;
  }

  // Returns the node's size; on a fault the walk fails and nothing matches.
  std::uint32_t Visit(std::uint32_t offset, std::uint32_t deepest, std::uint32_t depth) {
    // deepest is the highest token index matched on the path from the root. Visits and depth are
    // both capped, so offsets that lead back into the program end as a fault instead of an endless
    // walk.
    Node node;
    if (++visits_ > kMaxNodeVisits || depth > kMaxDepth || !ReadNode(offset, &node)) {
      failed_ = true;
      return 0;
    }
    // A node for a token not in the window does not match, but its size is still returned so that
    // its siblings are reached.
    if (node.token == 0 || node.token - 1u >= c_.window.count) return node.size;
    const std::uint32_t index = node.token - 1u;
    if (!Test(node, c_.window.Token(static_cast<int>(index)))) return node.size;
    deepest = std::max(deepest, index);
    // On equal priority the action found first stays, and priority 0 never wins because the best
    // starts at 0.
    if (node.has_action && node.priority > c_.best_priority) {
      c_.best_priority = node.priority;
      // All tokens up to the deepest one tested are read: a path that matched indices 0, 1 and 2
      // consumes 3.
      c_.consumed = static_cast<std::uint8_t>(deepest + 1);
      c_.action_offset = node.action;
    }
    // Children are visited only below a matching node. They refine it, but their action takes over
    // only with a higher priority.
    std::uint32_t child = node.child_offset;
    for (int i = 0; node.has_children && i < node.child_count && !failed_; ++i) {
      child += Visit(child, deepest, depth + 1);
    }
    return node.size;
  }

  // Decides whether the token satisfies the node. The month and unit tests also store the text
  // found, for kDoReplacement to use later.
  bool Test(const Node& node, const TokenView& t) {
    switch (node.test) {
      case kTestAny: return true;
      case kTestDigits: return t.kind == TokenKind::kDigits;
      case kTestSymbol: return t.kind == TokenKind::kSymbol;
      case kTestLetters: return t.kind == TokenKind::kLetters;
      case kTestHanzi: return t.kind == TokenKind::kHanzi;
      case kTestNumber: return t.kind == TokenKind::kDecimal || t.kind == TokenKind::kDigits;
      case kTestMonthName: return t.kind == TokenKind::kLetters && FindInTable(kMonthNameTable, t);
      case kTestUnitName: return t.kind == TokenKind::kLetters && FindInTable(kUnitNameTable, t);
      case kTestLength: return CompareValue(node.op, t.length, node.operand);
      case kTestValue:
        return CompareValue(node.op, static_cast<std::uint16_t>(ParseTagInteger(t.text, t.length)), node.operand);
      case kTestWhole: case kTestPrefix: case kTestUpper: case kTestCountedPrefix: case kTestCountedSuffix:
        return TestPattern(node, t);
      default: return false;
    }
  }

  template <std::size_t N>
  bool FindInTable(const TableRow (&table)[N], const TokenView& t) {
    for (const TableRow& row : table) {
      const Matcher match = row.matcher == kTestUpper ? MatchUpper : MatchWhole;
      if (!match(kOpEqual, t.text, t.length, Bytes(row.name), static_cast<std::uint32_t>(std::strlen(row.name)))) {
        continue;
      }
      // The text is kept in the controller even if this node's rule does not win; a later hit in
      // the walk overwrites it.
      c_.replacement = reinterpret_cast<const std::uint8_t*>(row.replacement->bytes);
      c_.replacement_length = static_cast<std::uint8_t>(row.replacement->size);
      return true;
    }
    return false;
  }

  bool TestPattern(const Node& node, const TokenView& t) {
    // For pattern tests the operand is an offset in the program, where a length byte is followed
    // by the pattern itself.
    if (!SeekResStream(rules_, node.operand)) return false;
    const std::uint8_t length = ReadResU8(rules_);
    if (rules_->failed) return false;
    static constexpr std::uint8_t kEmpty[1] = {0};
    // An empty pattern is not mapped; the dummy array gives the matchers a valid pointer instead.
    const std::uint8_t* pattern = length ? MapResBlock(context_, rules_, length) : kEmpty;
    const bool match = pattern && !rules_->failed &&
                       kPatternMatchers[node.test - kTestWhole](node.op, t.text, t.length, pattern, length);
    // Released only after matching, since pattern points into the mapped block, and only if a
    // block was mapped.
    if (length && pattern) UnmapResBlock(context_, rules_);
    return match;
  }

  TtsContext* context_;
  TextControllerRecord& c_;
  ResStream* rules_;
  std::uint32_t visits_ = 0;
  bool failed_ = false;
};

// Runs one instruction; returns its length, or 0 to end the action.
class ActionRunner {
 public:
  ActionRunner(TtsContext* context, TextControllerRecord& c) : context_(context), c_(c) {}

  std::uint32_t Step(const std::uint8_t* in, std::uint32_t available) {
    // The upper half of the first byte selects the instruction. The lower half is a token index or
    // a count, depending on the opcode.
    const std::uint8_t opcode = in[0] >> 4, n = in[0] & 15;
    switch (opcode) {
      case kDoChinese: return TokenAs(n, kSegmentChinese);
      // n counts two-byte characters: with n = 3 the text takes 6 bytes and the instruction 7.
      case kDoChineseText: return Inline(in, 2u * n, available, kSegmentChinese, 2u * n);
      case kDoEnglish: return TokenAs(n, kSegmentEnglish);
      case kDoEnglishText: return Inline(in, n, available, kSegmentEnglish, n);
      case kDoDigits: return TokenAs(n, kSegmentDigits);
      case kDoDigitsSecond: return TokenAs(n, kSegmentDigitsSecond);
      case kDoNumber: return TokenAs(n, kSegmentNumber);
      case kDoJoinedNumber: return Joined(in, n, available);
      case kDoSymbol: {
        if (n >= c_.window.count) return 0;
        const TokenView t = c_.window.Token(n);
        // At most two bytes go out, which is one double-byte symbol.
        c_.Dispatch(context_, kSegmentSymbol, t.text, std::min<std::uint32_t>(t.length, 2));
        return 1;
      }
      // Only the first symbol is dispatched, but the whole inline text is stepped over.
      case kDoSymbolText: return Inline(in, 2u * n, available, kSegmentSymbol, std::min(2u * n, 2u));
      case kDoReplacement:
        // Without a stored replacement nothing is dispatched, and the action goes on.
        if (c_.replacement) c_.Dispatch(context_, kSegmentChinese, c_.replacement, c_.replacement_length);
        return 1;
      case kDoChineseTail: {
        if (available < 2 || n >= c_.window.count) return 0;
        const TokenView t = c_.window.Token(n);
        // in[1] is the number of leading bytes to leave out. If that covers the whole token
        // nothing is sent, yet the action continues.
        if (in[1] < t.length) c_.Dispatch(context_, kSegmentChinese, t.text + in[1], t.length - in[1]);
        return 2;
      }
      case kDoZeroLed: return TokenAs(n, kSegmentZeroLed);
      default: return 0;
    }
  }

 private:
  // Sends one whole token under the given type. An index outside the window ends the action.
  std::uint32_t TokenAs(std::uint8_t n, std::uint8_t type) {
    if (n >= c_.window.count) return 0;
    const TokenView t = c_.window.Token(n);
    c_.Dispatch(context_, type, t.text, t.length);
    return 1;
  }

  std::uint32_t Inline(const std::uint8_t* in, std::uint32_t bytes, std::uint32_t available, std::uint8_t type,
                       std::uint32_t dispatched) {
    // The text must fit in what is left of the action; otherwise the action ends before anything
    // past the buffer is read.
    if (1 + bytes > available) return 0;
    if (dispatched) c_.Dispatch(context_, type, in + 1, dispatched);
    return 1 + bytes;
  }

  // The texts of the listed tokens, one after another, read as one number (1,000,000).
  std::uint32_t Joined(const std::uint8_t* in, std::uint8_t n, std::uint32_t available) {
    // For 1,000,000 the list 0, 2, 4 skips the commas and yields "1000000"; the instruction is 4
    // bytes long.
    if (1u + n > available) return 0;
    std::uint8_t joined[kWindowBytes];
    std::uint32_t length = 0;
    for (std::uint8_t i = 0; i < n; ++i) {
      if (in[1 + i] >= c_.window.count) return 0;
      const TokenView t = c_.window.Token(in[1 + i]);
      // The sum is checked before each copy, because the list may name the same token more than
      // once and outgrow the buffer.
      if (length + t.length > kWindowBytes) return 0;
      std::memcpy(joined + length, t.text, t.length);
      length += t.length;
    }
    c_.Dispatch(context_, kSegmentNumber, joined, length);
    return 1u + n;
  }

  TtsContext* context_;
  TextControllerRecord& c_;
};

}  // namespace

bool MatchPattern(std::uint8_t op, const std::uint8_t* s, std::uint32_t n, const std::uint8_t* p, std::uint32_t m) {
  switch (op) {
    // Here the pattern is searched for the token, so one pattern can serve as a list of accepted
    // texts. The next case searches the other way round.
    case kOpInsidePattern: return Occurs(s, n, p, m);
    case kOpContains: return Occurs(p, m, s, n);
    case kOpEqual: return CompareBytes(s, n, p, m) == 0;
    case kOpAnyOf: return AnyAlternativeOccurs(s, n, p, m);
    case kOpDiffers: return CompareBytes(s, n, p, m) != 0;
    case kOpNoneOf: return !AnyAlternativeOccurs(s, n, p, m);
    default: return false;
  }
}

// Clears the results of the previous step, so that consumed stays 0 if nothing matches;
// RunRuleStep relies on that.
void EvaluateTextRules(TtsContext* context, TextControllerRecord& controller) {
  controller.best_priority = 0;
  controller.consumed = 0;
  controller.action_offset = 0;
  if (controller.rules) RuleWalk(context, controller).Evaluate();
}

void RunTextAction(TtsContext* context, TextControllerRecord& controller) {
  ResStream* rules = controller.rules;
  if (!rules) return;
  // The walk may have left the flag set, which would otherwise be taken for a failure of the reads
  // below.
  rules->failed = false;
  if (!SeekResStream(rules, controller.action_offset)) return;
  const std::uint8_t length = ReadResU8(rules);
  if (rules->failed || length == 0) return;
  // The action is a length byte and that many bytes of instructions, read whole before the first
  // one runs. The buffer is freed below whether or not the read succeeds.
  auto* buffer = static_cast<std::uint8_t*>(ArenaAllocTemp(context->arena, length));
  if (!buffer) return;
  if (ReadResBytes(rules, buffer, length) && !rules->failed) {
    ActionRunner runner(context, controller);
    for (std::uint32_t at = 0; at < length;) {
      const std::uint32_t step = runner.Step(buffer + at, length - at);
      // Step returns 0 at an unknown opcode or bad operand, which ends the action. What was
      // dispatched before that stands.
      if (step == 0) break;
      at += step;
    }
  }
  ArenaFreeTemp(context->arena, buffer, length);
}

}  // namespace karavel::speech
