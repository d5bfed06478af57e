/*
 * Cuts input text into typed tokens and hands them on as segments. Run drives it: Tokenize fills
 * the window from the decoder and merges neighbouring tokens, ReadStep handles the front token by
 * kind, text rules or the English handler, and Consume then drops what was read. The steps share
 * the window, consumed, which says how many tokens to drop, and state, which OnParam sets and
 * which stops the run at 0. Text views point into the window, so they hold only until it is
 * consumed or refilled.
 */
#include "karavel/speech/text_controller.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "karavel/speech/bytes.h"
#include "karavel/speech/engine.h"
#include "karavel/speech/english_normaliser.h"
#include "karavel/speech/text_rules.h"

namespace karavel::speech {
namespace {

// The window is compacted once this many consumed bytes lie in front, the arrays once this many
// slots are used up; a step reads on without refilling while this many tokens wait.
constexpr std::uint32_t kCompactBytes = 128;
constexpr std::uint32_t kCompactSlots = 16;
constexpr std::uint32_t kRefillBelow = 20;

// Lead byte of the GB2312 row of full-width ASCII. The trail byte is the ASCII code plus 80h, so
// "．" is A3h AEh, and the merges below test trail bytes on that basis.
constexpr std::uint8_t kFullWidth = 0xA3;

std::uint8_t Lower(std::uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<std::uint8_t>(c | 0x20) : c; }

// Tag kinds of the letter after "［": 1 d w, 2 l, 3 the letters of tags with a number.
int TagKind(std::uint8_t letter) {
  const std::uint8_t c = Lower(letter);
  if (c == 'd' || c == 'w') return 1;
  if (c == 'l') return 2;
  // strchr also finds the terminating zero of the string, so a zero letter has to be ruled out
  // separately.
  if (std::strchr("bcefgijmnprstvxyz", c) && c != 0) return 3;
  return 0;
}

}  // namespace

// Token window.

TokenView TokenWindow::Token(int i) const {
  // Index 0 is the current token, positive ones lie ahead, and −1 is the token consumed last.
  // History entries carry no source positions. An index outside both ranges still gets a text
  // pointer into the window.
  TokenView t;
  if (i >= 0 && i < count) {
    const int k = first + i;
    t.kind = kind[k];
    t.text = text + offset[k];
    t.length = length[k];
    t.source_start = source_start[k];
    t.source_end = source_end[k];
  } else if (i < 0 && -i <= history_count) {
    const Consumed& h = history[-i - 1];
    t.kind = h.kind;
    t.text = h.text;
    t.length = h.length;
  } else {
    t.text = text;
  }
  return t;
}

void TokenWindow::Reset() {
  start = bytes = 0;
  first = count = 0;
  history_count = 0;
}

// Moves up to n front tokens into the history, newest first, then reclaims space. It keeps start +
// bytes equal to the end of the filled text, which is where Tokenize writes next.
void TokenWindow::Consume(std::uint32_t n) {
  n = std::min<std::uint32_t>(n, count);
  for (std::uint32_t step = 0; step < n; ++step) {
    std::move_backward(history, history + kTokenHistory - 1, history + kTokenHistory);
    history[0].kind = kind[first];
    history[0].length = length[first];
    std::memcpy(history[0].text, text + offset[first], length[first]);
    history_count = static_cast<std::uint8_t>(std::min<int>(history_count + 1, kTokenHistory));
    start = static_cast<std::uint16_t>(start + length[first]);
    bytes = static_cast<std::uint16_t>(bytes - length[first]);
    ++first;
    --count;
  }
  if (start > kCompactBytes) {
    // Offsets count from the beginning of text, so they must be lowered by the old start before
    // start is cleared. With start = 130, a token at 134 moves to 4.
    for (int i = first; i < first + count; ++i) offset[i] = static_cast<std::uint16_t>(offset[i] - start);
    std::memmove(text, text + start, bytes);
    start = 0;
  }
  if (first >= kCompactSlots) {
    // With first = 16 and count = 5, slots 16 to 20 move to 0 to 4. The parallel arrays must all
    // move together, since one index serves them all.
    std::copy_n(kind + first, count, kind);
    std::copy_n(offset + first, count, offset);
    std::copy_n(length + first, count, length);
    std::copy_n(source_start + first, count, source_start);
    std::copy_n(source_end + first, count, source_end);
    first = 0;
  }
}

// Creation and parameters.

TextControllerRecord* TextControllerRecord::Create(TtsContext* context, const ResourceSet* resources,
                                                   const Links& links) {
  // Builds the controller in the arena. Without a rule program it still works, because tokens then
  // go on by their kind.
  auto* c = ArenaNew<TextControllerRecord>(context->arena);
  if (!c) return nullptr;
  c->links_ = links;
  c->rules = resources ? OpenResourceByGuid(context, resources, kTextRuleProgram) : nullptr;
  if (c->rules) {
    // The header is five bytes: a 16-bit value and two bytes that are skipped, then the number of
    // root nodes. RuleWalk starts reading right behind it, at offset 5.
    ReadResU16(c->rules);
    ReadResU8(c->rules);
    ReadResU8(c->rules);
    c->root_count = ReadResU8(c->rules);
    // A program too short for its own header reads as one without rules.
    if (c->rules->failed) c->root_count = 0;
  }
  if (!links.params || !AddParamListener(context, links.params, OnParam, c)) {
    // The listener was not added, so clearing params keeps Destroy from removing it.
    c->links_.params = nullptr;
    c->Destroy(context);
    return nullptr;
  }
  return c;
}

// The listener is registered with this object as its user pointer, so it is removed before the
// memory is given back.
void TextControllerRecord::Destroy(TtsContext* context) {
  if (links_.params) RemoveParamListener(context, links_.params);
  CloseResStream(context, rules);
  ArenaDelete(context->arena, this);
}

// Parameter names are told apart by address, not by their text. Run and AfterMarkupTag also change
// state and pinyin_recognition by way of this callback, through NotifyParamListeners.
std::uint16_t TextControllerRecord::OnParam(TtsContext*, void* user, ParamName name, ParamValue value) {
  auto* c = static_cast<TextControllerRecord*>(user);
  if (name == &gb::kParamRunState) {
    c->state = static_cast<std::int32_t>(value);
  } else if (name == &gb::kParamLanguage) {
    // Only the pointer is kept; ReadStep looks at its first byte again at each step, so the bytes
    // must stay valid.
    c->language = reinterpret_cast<const std::uint8_t*>(value);
  } else if (name == &gb::kParamNumberStrategy) {
    c->number_strategy = static_cast<std::uint8_t>(value);
  } else if (name == &gb::kParamTextRange) {
    c->text_range = static_cast<std::int32_t>(value);
  } else if (name == &gb::kParamMarkup) {
    c->markup_on = static_cast<std::uint8_t>(value);
  } else if (name == &gb::kParamPinyinInput) {
    c->pinyin_recognition = value != 0;
  }
  return 0;
}

void TextControllerRecord::Dispatch(TtsContext* context, std::uint8_t type, const std::uint8_t* text,
                                    std::uint32_t length) {
  if (links_.dispatcher) links_.dispatcher->Dispatch(context, type, text, length);
}

// Passes on the current token by its kind. Kinds without a case are dropped, yet consumed is still
// 1 so that the run moves on.
void TextControllerRecord::DispatchByKind(TtsContext* context) {
  const TokenView t = window.Token(0);
  switch (t.kind) {
    case TokenKind::kHanzi: Dispatch(context, kSegmentChinese, t.text, t.length); break;
    case TokenKind::kLetters: Dispatch(context, kSegmentEnglish, t.text, t.length); break;
    case TokenKind::kDigits:
    case TokenKind::kDecimal: Dispatch(context, kSegmentNumber, t.text, t.length); break;
    case TokenKind::kSymbol: Dispatch(context, kSegmentSymbol, t.text, t.length); break;
    default: break;
  }
  consumed = 1;
}

// Tokenizer.

void TextControllerRecord::AddRun(std::uint32_t fill, std::uint32_t n, TokenKind kind) {
  TokenWindow& w = window;
  // The n bytes already stand in the text at fill. They belong to the window only once bytes has
  // grown by n.
  w.bytes = static_cast<std::uint16_t>(w.bytes + n);
  const int b = w.first + w.count;
  // A run of the same kind extends the last token, which is possible because that token ends
  // exactly at fill. Symbols stay apart so that merges and rules can look at them one by one.
  if (w.count > 0 && kind != TokenKind::kSymbol && w.kind[b - 1] == kind) {
    w.length[b - 1] = static_cast<std::uint16_t>(w.length[b - 1] + n);
  } else {
    w.kind[b] = kind;
    w.offset[b] = static_cast<std::uint16_t>(fill);
    w.length[b] = static_cast<std::uint16_t>(n);
    ++w.count;
  }
  w.source_end[w.first + w.count - 1] = links_.decoder->Position();
}

namespace {

// Joins tokens at the tail of the window. Tokenize calls it after each appended run, so each
// method looks only at the last few tokens and returns quietly if they do not fit.
struct Merger {
  TokenWindow& w;
  int Last() const { return w.first + w.count - 1; }
  // An index below first counts as no match, which lets callers probe to the left without checking
  // bounds.
  bool Is(int k, TokenKind kind) const { return k >= w.first && w.kind[k] == kind; }
  bool IsLetters(int k) const { return Is(k, TokenKind::kLetters) || Is(k, TokenKind::kPinyinLetters); }
  bool IsSymbol(int k, std::uint8_t trail) const {
    return Is(k, TokenKind::kSymbol) && w.length[k] == 2 && w.text[w.offset[k]] == kFullWidth &&
           w.text[w.offset[k] + 1] == trail;
  }
  const std::uint8_t* Text(int k) const { return w.text + w.offset[k]; }

  // Moves token `from` (the last one) into slot `to`, its bytes `shift` to the left.
  void MoveLast(int from, int to, int shift) {
    // With a shift of 1 the two ranges can overlap, hence memmove.
    std::memmove(w.text + w.offset[from] - shift, w.text + w.offset[from], w.length[from]);
    w.kind[to] = w.kind[from];
    w.offset[to] = static_cast<std::uint16_t>(w.offset[from] - shift);
    w.length[to] = w.length[from];
    w.source_start[to] = w.source_start[from];
    w.source_end[to] = w.source_end[from];
  }

  bool ContractionSuffix(int word, int suffix) const {
    const std::uint8_t* s = Text(suffix);
    const std::uint16_t n = w.length[suffix];
    if (n == 1) {
      const std::uint8_t c = Lower(s[0]);
      // A "t" counts only after a word ending in n, as in don't; the other three letters follow
      // any word.
      return c == 's' || c == 'd' || c == 'm' || (c == 't' && Lower(Text(word)[w.length[word] - 1]) == 'n');
    }
    if (n == 2) {
      for (const char* two : {"ve", "re", "ll"}) {
        if (CompareBytesNoCase(s, reinterpret_cast<const std::uint8_t*>(two), 2) == 0) return true;
      }
      return false;
    }
    return n == 5 && w.length[word] == 1 && Lower(Text(word)[0]) == 'o' &&
           CompareBytesNoCase(s, reinterpret_cast<const std::uint8_t*>("clock"), 5) == 0;
  }

  // don't, I'll, o'clock: letters, "＇", letters become one letters token with an ASCII apostrophe.
  void Contraction() {
    const int z = Last(), s = z - 1, a = z - 2;
    if (w.count < 3 || !Is(a, TokenKind::kLetters) || !IsSymbol(s, 0xA7) || !Is(z, TokenKind::kLetters)) return;
    if (!ContractionSuffix(a, z)) return;
    // The two-byte apostrophe shrinks to one byte, so the suffix moves left by one and bytes drops
    // by one. "don＇t" goes from 6 bytes to 5, and three tokens become one.
    w.text[w.offset[s]] = '\'';
    std::memmove(w.text + w.offset[s] + 1, Text(z), w.length[z]);
    w.length[a] = static_cast<std::uint16_t>(w.length[a] + 1 + w.length[z]);
    w.source_end[a] = w.source_end[z];
    --w.bytes;
    w.count = static_cast<std::uint8_t>(w.count - 2);
  }

  // 3.14: digits, "．", digits become one decimal token, once the token after them is known.
  void Decimal() {
    // It waits for a fourth token because further digits could still join the third. At the end of
    // the text the empty end token plays that part.
    const int last = Last(), d2 = last - 1, dot = last - 2, d1 = last - 3;
    if (w.count < 4 || !Is(d1, TokenKind::kDigits) || !IsSymbol(dot, 0xAE) || !Is(d2, TokenKind::kDigits)) return;
    // A dot on either side, as in 1.2.3, leaves the digits and dots as separate tokens.
    if (IsSymbol(d1 - 1, 0xAE) || IsSymbol(last, 0xAE)) return;
    w.text[w.offset[dot]] = '.';
    std::memmove(w.text + w.offset[dot] + 1, Text(d2), w.length[d2]);
    w.kind[d1] = TokenKind::kDecimal;
    w.length[d1] = static_cast<std::uint16_t>(w.length[d1] + 1 + w.length[d2]);
    w.source_end[d1] = w.source_end[d2];
    // The follower closes the gap in both the slots and the text. For "3．14，" the decimal takes 4
    // bytes, the comma moves left by one, and the total falls from 7 bytes to 6.
    MoveLast(last, d1 + 1, 1);
    --w.bytes;
    w.count = static_cast<std::uint8_t>(w.count - 2);
  }

  // j is the distance from "［" to "］", so j − 1 tokens lie between them: nothing, a letter tag, a
  // letter with digits, or "＝" with up to six letters and one digit.
  bool TagContent(int open, int j) const {
    const int k = open + 1;
    switch (j) {
      case 1: return true;
      case 2:
        return IsLetters(k) && ((w.length[k] == 1 && TagKind(Text(k)[0]) == 1) ||
                                (w.length[k] == 2 && TagKind(Text(k)[0]) == 2));
      case 3: return IsLetters(k) && w.length[k] == 1 && TagKind(Text(k)[0]) == 3 && Is(k + 1, TokenKind::kDigits);
      default:
        return IsSymbol(k, 0xBD) && IsLetters(k + 1) && w.length[k + 1] <= 6 && Is(k + 2, TokenKind::kDigits) &&
               w.length[k + 2] == 1;
    }
  }

  // "［" … "］" becomes one markup token when what lies between is a tag's content.
  bool MarkupTag() {
    const int last = Last();
    if (w.count < 2 || !IsSymbol(last, 0xDD)) return false;
    // Looks back at most four tokens. The nearest "［" decides: if its content is no tag, the
    // search does not go further left.
    for (int j = 1; j <= 4; ++j) {
      const int open = last - j;
      if (open < w.first) return false;
      if (!IsSymbol(open, 0xDB)) continue;
      if (!TagContent(open, j)) return false;
      w.kind[open] = TokenKind::kMarkup;
      // The token spans both brackets and what lies between, so bytes does not change. "［i1］" is 2
      // + 1 + 1 + 2 = 6 bytes, and four tokens become one.
      w.length[open] = static_cast<std::uint16_t>(w.offset[last] + w.length[last] - w.offset[open]);
      w.source_end[open] = w.source_end[last];
      w.count = static_cast<std::uint8_t>(w.count - j);
      return true;
    }
    return false;
  }

  // ma3: letters and one digit become a pinyin syllable, once the token after them is known.
  void Pinyin() {
    // The follower must be known first, since another digit would lengthen the digit token and
    // rule out a tone.
    const int last = Last(), digit = last - 1, letters = last - 2;
    if (w.count < 3 || !Is(digit, TokenKind::kDigits) || w.length[digit] != 1 || !IsLetters(letters)) return;
    w.kind[letters] = TokenKind::kPinyin;
    w.length[letters] = static_cast<std::uint16_t>(w.length[letters] + 1);
    w.source_end[letters] = w.source_end[digit];
    // Letters and digit already adjoin in the text, so only the follower's slot moves, not its
    // bytes.
    MoveLast(last, digit, 0);
    --w.count;
  }
};

// Under pinyin recognition apostrophes become the tone-mark byte CDh and colons CFh.
std::uint8_t PinyinMark(const std::uint8_t* gb) {
  const std::uint16_t code = static_cast<std::uint16_t>(gb[0] << 8 | gb[1]);
  switch (code) {
    case 0xA1E4: case 0xA1AF: case 0xA3A7: case 0xA3E0: return 0xCD;
    case 0xA1C3: case 0xA3BA: return 0xCF;
    default: return 0;
  }
}

}  // namespace

bool TextControllerRecord::MergeMarkupTag() { return markup_on == 1 && Merger{window}.MarkupTag(); }

// A tag just made: [cN] switches the input code page, [iN] sets pinyin recognition, [d] clears it.
void TextControllerRecord::AfterMarkupTag(TtsContext* context) {
  TokenWindow& w = window;
  const int k = w.first + w.count - 1;
  const std::uint8_t* t = w.text + w.offset[k];
  const std::uint16_t n = w.length[k];
  // Six bytes are two brackets of two bytes, a letter at t[2] and a digit at t[3]; the low four
  // bits of an ASCII digit are its value. Only lower-case letters are acted on.
  if (n == 6 && t[2] == 'c') {
    constexpr std::uint16_t kPages[4] = {936, 950, 936, 1200};
    if ((t[3] & 15) < 4) links_.decoder->SetCodePage(kPages[t[3] & 15]);
    // The tag leaves the window altogether and is never dispatched.
    --w.count;
    w.bytes = static_cast<std::uint16_t>(w.bytes - 6);
  } else if (n == 6 && t[2] == 'i') {
    // Here the slot stays as an empty end token, which ReadStep skips. It also keeps the runs
    // before and after the tag from joining.
    w.kind[k] = TokenKind::kEnd;
    w.length[k] = 0;
    w.bytes = static_cast<std::uint16_t>(w.bytes - 6);
    NotifyParamListeners(context, links_.params, &gb::kParamPinyinInput, t[3] & 15);
  } else if (n == 5 && t[2] == 'd') {
    // Unlike the other two, this tag stays in the window, and ReadStep dispatches it as markup.
    NotifyParamListeners(context, links_.params, &gb::kParamPinyinInput, 0);
  }
}

// Fills the window until the text ends, fewer than two bytes are free or the slots run out. The
// settings are read anew on each pass, so a tag takes effect on the text decoded right after it.
void TextControllerRecord::Tokenize(TtsContext* context) {
  TokenWindow& w = window;
  if (!links_.decoder) ended = 1;
  for (;;) {
    const std::uint32_t fill = w.start + w.bytes;
    const std::uint32_t free = kWindowBytes - fill;
    const int b = w.first + w.count;
    if (ended || free < 2 || b >= static_cast<int>(kTokenSlots)) return;
    // Set before decoding. If AddRun extends the previous token, this slot stays unused and that
    // token keeps its own start.
    w.source_start[b] = links_.decoder->Position();
    std::uint32_t n = free;
    auto kind = static_cast<TokenKind>(links_.decoder->Decode(w.text + fill, &n));
    n = std::min(n, free);
    // The end is marked by an empty token. The merges below still run with it, so a number or
    // syllable at the very end of the text is completed too.
    if (n == 0) {
      w.source_end[b] = w.source_start[b];
      w.kind[b] = TokenKind::kEnd;
      w.offset[b] = static_cast<std::uint16_t>(fill);
      w.length[b] = 0;
      ++w.count;
      ended = 1;
    } else {
      if (pinyin_recognition) {
        if (kind == TokenKind::kSymbol && n == 2 && PinyinMark(w.text + fill)) {
          // The two-byte mark is overwritten in place by a single byte, so n falls to 1 before
          // AddRun counts it.
          w.text[fill] = PinyinMark(w.text + fill);
          n = 1;
          kind = TokenKind::kPinyinLetters;
        } else if (kind == TokenKind::kLetters) {
          kind = TokenKind::kPinyinLetters;
        }
      }
      AddRun(fill, n, kind);
    }
    Merger merge{w};
    merge.Contraction();
    merge.Decimal();
    // Tags must be merged before pinyin: when "］" arrives after "i1", Pinyin would otherwise join
    // the letter and digit into a syllable, and the tag would not be recognised.
    const bool tag = MergeMarkupTag();
    if (pinyin_recognition) merge.Pinyin();
    if (tag) AfterMarkupTag(context);
  }
}

// Steps.

void TextControllerRecord::ReportSpan(std::uint32_t tokens) {
  if (!links_.progress || window.count == 0) return;
  const int first = window.first;
  // The count is held between 1 and the tokens present, so last is a filled slot.
  const int last = first + static_cast<int>(std::min<std::uint32_t>(std::max<std::uint32_t>(tokens, 1), window.count)) - 1;
  const std::uint32_t start = window.source_start[first];
  const std::uint32_t end = window.source_end[last];
  links_.progress->ReportProgress(start, end > start ? end - start : 0);
}

void TextControllerRecord::RunRuleStep(TtsContext* context) {
  EvaluateTextRules(context, *this);
  if (consumed == 0) {
    // No rule reads the token: it goes on by its kind, so a run always makes progress.
    ReportSpan(1);
    DispatchByKind(context);
    return;
  }
  // Evaluation has left consumed and action_offset in the controller. The action still sees the
  // full window, because Run drops the tokens only afterwards.
  ReportSpan(consumed);
  RunTextAction(context, *this);
}

void TextControllerRecord::ReadStep(TtsContext* context) {
  TokenWindow& w = window;
  const TokenView t = w.Token(0);
  switch (t.kind) {
    case TokenKind::kEnd: consumed = 1; return;
    case TokenKind::kMarkup:
      ReportSpan(1);
      Dispatch(context, kSegmentMarkup, t.text, t.length);
      consumed = 1;
      return;
    case TokenKind::kPinyin:
    case TokenKind::kPinyinLetters:
      ReportSpan(1);
      Dispatch(context, t.kind == TokenKind::kPinyin ? kSegmentPinyin : kSegmentPinyinLetters, t.text, t.length);
      consumed = 1;
      return;
    default: break;
  }
  // Three or more identical symbols are skipped without a trace.
  const TokenView t1 = w.Token(1), t2 = w.Token(2), t3 = w.Token(3);
  auto same = [&](const TokenView& o) {
    return o.kind == TokenKind::kSymbol && o.length == t.length && std::memcmp(o.text, t.text, t.length) == 0;
  };
  if (t.kind == TokenKind::kSymbol && w.count >= 3 && same(t1) && same(t2)) {
    // With four or more alike, one is dropped per step; the final three go together. Five dashes
    // take steps of 1, 1 and 3, so no remnant of one or two is left to be read.
    consumed = w.count >= 4 && same(t3) ? 1 : 3;
    return;
  }
  // Without a language the code is 0, and the text rules are used.
  const std::uint8_t language_code = language ? language[0] : 0;
  if (language_code == 0) {
    RunRuleStep(context);
  } else if (language_code == 1) {
    ReportSpan(1);
    if (english) {
      english(context, *this);
    } else {
      DispatchByKind(context);
    }
  }
}

// Waits until the gate reports itself flushed, yielding between tries. If state turns 0 meanwhile,
// it gives up and does not announce the end of the run.
bool TextControllerRecord::EndRun(TtsContext* context) {
  if (links_.dispatcher) links_.dispatcher->End(context);
  while (links_.gate && links_.gate->Flush() == 0) {
    if (state == 0) return false;
    std::this_thread::yield();
  }
  NotifyParamListeners(context, links_.params, &gb::kParamRunState, 0);
  return true;
}

void TextControllerRecord::Run(TtsContext* context) {
  // This comes first because OnParam sets state from it, and the loop below returns as soon as
  // state is 0.
  NotifyParamListeners(context, links_.params, &gb::kParamRunState, 1);
  if (links_.decoder) links_.decoder->Reset();
  if (links_.dispatcher) links_.dispatcher->Begin(context);
  window.Reset();
  ended = 0;
  Tokenize(context);
  for (;;) {
    if (window.count == 0) {
      EndRun(context);
      return;
    }
    // A stopped run returns here without EndRun, leaving the remaining tokens unread.
    if (state == 0) return;
    std::this_thread::yield();
    ReadStep(context);
    if (links_.progress) links_.progress->ReportProgressDone();
    // Every step reads at least the current token.
    window.Consume(std::max<std::uint8_t>(consumed, 1));
    // Refilling follows Consume, which may just have freed text and slots. It keeps tokens ahead
    // in the window for rules that look beyond the current one.
    if (window.count < kRefillBelow && !ended) Tokenize(context);
  }
}

TextController* CreateTextController(TtsInstance& in) {
  TextControllerRecord::Links links;
  links.decoder = in.selector;
  links.dispatcher = in.dispatcher;
  links.params = &in.params;
  links.gate = in.gate;
  links.progress = &in.progress_sink;
  TextControllerRecord* controller = TextControllerRecord::Create(in.context, in.resources, links);
  // Set only after creation succeeded; while english is unset, ReadStep passes English tokens on
  // by kind.
  if (controller) controller->english = NormalizeEnglish;
  return controller;
}

}  // namespace karavel::speech
