// The input decoders of the seven code pages and the selector that forwards to the one in force.
// Each decoder takes the source's bytes one at a time; a character split across input blocks is
// held until it is whole, and a character that starts a run of another class is held, decoded,
// for the next call.
#include <array>

#include "karavel/speech/input_source.h"
#include "karavel/speech/text_input.h"

namespace karavel::speech {
namespace {

struct DecodedChar {
  std::uint8_t gb[2] = {};
  CharClass cls = CharClass::kNone;
  std::uint8_t raw = 0;   // input bytes the character took
};

// kHeld waits for more bytes of the character. kDropped and a kChar of class kNone both yield no
// output, but only kDropped can end a run, where EndsRunOnDrop allows it.
enum class Fed { kHeld, kChar, kDropped };

// Shares the building of runs among the decoders: a derived class turns bytes into characters in
// Feed, and Decode gathers characters of one class into the caller's buffer. Two things can
// outlive a call: the bytes of an unfinished character, kept by the derived class, and one
// finished character in held_char_.
class DecoderBase : public InputDecoder {
 public:
  explicit DecoderBase(InputSource* const* source) : source_(source) {}

  void Destroy(TtsContext* context) override = 0;

  std::uint32_t Position() override {
    // The source has already moved past the unfinished and held bytes, but the caller has not
    // received them. With the source at 10 and a two-byte character held, the position is 8.
    const std::uint32_t back = PendingBytes() + (held_ ? held_char_.raw : 0);
    const std::uint32_t tell = Source()->SourceTell();
    return tell > back ? tell - back : 0;
  }

  void Seek(std::uint32_t position) override {
    Source()->SourceSeek(position);
    // Both leftovers belong to the old place in the input and would otherwise come out ahead of
    // the text at the new one.
    held_ = false;
    DropPending();
  }

  // On entry *size is the buffer's capacity, on return the number of bytes written. The run ends
  // at a change of class, after a symbol, when the buffer is full or when the source has nothing
  // more; kNone means that nothing was written.
  CharClass Decode(std::uint8_t* buffer, std::uint32_t* size) override {
    Run run{buffer, *size};
    if (held_) {
      held_ = false;
      Take(run, held_char_);
    }
    while (!run.done) {
      const std::uint8_t* bytes = nullptr;
      const std::uint32_t n = Source()->SourcePeek(&bytes);
      if (n == 0) break;
      std::uint32_t used = 0;
      while (used < n && !run.done) {
        DecodedChar c;
        switch (Feed(bytes[used++], &c)) {
          case Fed::kHeld: break;
          // The dropped byte is consumed either way. Before the first written character it cannot
          // end the run, so leading bytes of this kind are skipped.
          case Fed::kDropped: run.done = EndsRunOnDrop() && run.written > 0; break;
          case Fed::kChar: Take(run, c); break;
        }
      }
      Source()->SourceSkip(used);
    }
    *size = run.written;
    return run.written ? run.cls : CharClass::kNone;
  }

 protected:
  ~DecoderBase() = default;
  // Takes one input byte; kChar fills the character (whose class may be kNone: dropped).
  virtual Fed Feed(std::uint8_t b, DecodedChar* out) = 0;
  // Input bytes of an incomplete character, and dropping them.
  virtual std::uint32_t PendingBytes() const = 0;
  virtual void DropPending() = 0;
  virtual bool EndsRunOnDrop() const { return false; }
  virtual std::uint32_t MinCapacity() const { return 2; }

  // The instance's input in force (the host may switch between text buffer and pull input).
  InputSource* Source() const { return *source_; }
  InputSource* const* source_;

 private:
  struct Run {
    std::uint8_t* buffer;
    std::uint32_t capacity;
    std::uint32_t written = 0;
    CharClass cls = CharClass::kNone;
    bool done = false;
  };

  // Adds c to the run, or holds it and ends the run when its class differs or it does not fit. An
  // unmapped character, class kNone, vanishes without ending the run.
  void Take(Run& run, const DecodedChar& c) {
    if (c.cls == CharClass::kNone) return;
    const std::uint32_t bytes = CharClassBytes(c.cls);
    if ((run.cls != CharClass::kNone && c.cls != run.cls) || run.written + bytes > run.capacity) {
      held_ = true;
      held_char_ = c;
      run.done = true;
      return;
    }
    // The check above keeps written within capacity, so the subtraction below cannot wrap. With
    // capacity 5 and two-byte characters the run ends after 4 bytes.
    run.cls = c.cls;
    for (std::uint32_t i = 0; i < bytes; ++i) run.buffer[run.written++] = c.gb[i];
    // A symbol is a run of one.
    run.done = c.cls == CharClass::kSymbol || run.capacity - run.written < MinCapacity();
  }

  bool held_ = false;
  DecodedChar held_char_;
};

// mapping may be null; then only code points up to 0x80 can produce output, through the ASCII
// mapping. raw travels along so that Position can step back over the character.
DecodedChar Mapped(UnicodeGbMapping* mapping, std::uint32_t u, std::uint8_t raw) {
  DecodedChar c;
  c.raw = raw;
  c.cls = mapping ? mapping->Map(u, c.gb) : (u <= 0x80 ? MapAsciiToGb(static_cast<std::uint8_t>(u), c.gb)
                                                        : CharClass::kNone);
  return c;
}

// Pairs bytes into 16-bit units and joins surrogate pairs. Up to three bytes can be pending: a
// high surrogate and the first byte of the next unit.
class Utf16Decoder final : public DecoderBase {
 public:
  Utf16Decoder(InputSource* const* source, UnicodeGbMapping* mapping, bool msb_first)
      : DecoderBase(source), mapping_(mapping), initial_order_(msb_first ? -1 : 0), byte_order_(initial_order_) {}
  void Destroy(TtsContext* context) override { ArenaDelete(context->arena, this); }

 protected:
  Fed Feed(std::uint8_t b, DecodedChar* out) override {
    if (!has_byte_) {
      first_byte_ = b;
      has_byte_ = true;
      return Fed::kHeld;
    }
    has_byte_ = false;
    const auto unit = static_cast<std::uint16_t>(byte_order_ ? first_byte_ << 8 | b : b << 8 | first_byte_);
    // 0xFFFE is the byte order mark read the wrong way round: the bytes FE FF in least-first order
    // give it, and the order flips for the units that follow.
    if (unit == 0xFFFE) {
      byte_order_ = ~byte_order_;
      return Fed::kDropped;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      high_ = unit;
      return Fed::kHeld;
    }
    std::uint32_t u = unit;
    std::uint8_t raw = 2;
    // D83D followed by DE00 gives (0x3D << 10) + 0x200 + 0x10000 = 0x1F600. A low surrogate with
    // no high one before it goes to the mapping as a plain unit.
    if (unit >= 0xDC00 && unit <= 0xDFFF && high_) {
      u = ((high_ - 0xD800u) << 10) + (unit - 0xDC00u) + 0x10000;
      raw = 4;
    }
    high_ = 0;
    *out = Mapped(mapping_, u, raw);
    return Fed::kChar;
  }
  std::uint32_t PendingBytes() const override { return (has_byte_ ? 1 : 0) + (high_ ? 2 : 0); }
  void DropPending() override {
    has_byte_ = false;
    high_ = 0;
    // An order flip found in the text lasts until the next seek, after which reading starts again
    // in the order the decoder was created with.
    byte_order_ = initial_order_;
  }

 private:
  UnicodeGbMapping* mapping_;
  std::int32_t initial_order_;
  std::int32_t byte_order_;   // 0: least significant byte first; -1: most significant first
  std::uint16_t high_ = 0;
  std::uint8_t first_byte_ = 0;
  bool has_byte_ = false;
};

// Collects a code point from a lead byte and its continuation bytes, six bits from each of the
// latter. E4 B8 AD starts with code_ 4 and expected_ 2 and ends as 0x4E2D.
class Utf8Decoder final : public DecoderBase {
 public:
  Utf8Decoder(InputSource* const* source, UnicodeGbMapping* mapping) : DecoderBase(source), mapping_(mapping) {}
  void Destroy(TtsContext* context) override { ArenaDelete(context->arena, this); }

 protected:
  Fed Feed(std::uint8_t b, DecodedChar* out) override {
    if (b >= 0x80 && b < 0xC0) {
      if (expected_ == 0) return Fed::kDropped;
      code_ = code_ << 6 | (b & 0x3F);
      ++taken_;
      if (--expected_ > 0) return Fed::kHeld;
      return Complete(out);
    }
    // A new character: whatever was being assembled is dropped.
    expected_ = 0;
    taken_ = 1;
    if (b == 0) return Fed::kDropped;
    if (b < 0x80) {
      code_ = b;
      return Complete(out);
    }
    // The leading one bits count the bytes of the character, the lead included, and the bits after
    // the next zero start the code point: E4 is 11100100, so two more bytes follow.
    int ones = 0;
    while (ones < 8 && (b << ones & 0x80)) ++ones;
    expected_ = static_cast<std::uint8_t>(ones - 1);
    code_ = ones < 8 ? b & (0xFFu >> (ones + 1)) : 0;
    return Fed::kHeld;
  }
  // taken_ keeps its value after a character completes, so only expected_ tells whether one is
  // open.
  std::uint32_t PendingBytes() const override { return expected_ ? taken_ : 0; }
  void DropPending() override { expected_ = 0; }

 private:
  Fed Complete(DecodedChar* out) {
    *out = Mapped(mapping_, code_, taken_);
    return Fed::kChar;
  }

  UnicodeGbMapping* mapping_;
  std::uint32_t code_ = 0;     // the whole code point, also beyond U+FFFF
  std::uint8_t taken_ = 0;
  std::uint8_t expected_ = 0;  // continuation bytes still expected
};

// Code page 23456: phonetic bytes 40-160 through a fixed table; anything else ends the run.
constexpr std::array<std::uint8_t, 121> MakePhoneticByteTable() {
  std::array<std::uint8_t, 121> t{};
  const std::pair<int, int> listed[] = {
      {40, 40},   {41, 41},   {44, 44},   {45, 45},   {46, 46},   {47, 47},   {52, 0xCF}, {53, 0xCD},
      {54, 0x21}, {55, 0xCE}, {56, 0x3F}, {57, 0xCE}, {58, 0xCF}, {59, 0x3B}, {63, 0x55}, {64, 0x53},
      {65, 0xE6}, {66, 0x61}, {67, 0xC3}, {69, 0xC1}, {70, 0xC5}, {73, 0x69}, {74, 0x75}, {78, 0xC0},
      {80, 0xCC}, {81, 0xC6}, {82, 0xC3}, {83, 0xC3}, {84, 0xF0}, {85, 0x75}, {86, 0xC7}, {87, 0xCC},
      {89, 0xC4}, {90, 0xC4}, {91, 0xC1}, {94, 0x67}, {96, 0xCD}, {123, 0x2D}, {124, 0x7C}, {125, 0x5C}};
  for (auto [in, out] : listed) t[in - 40] = static_cast<std::uint8_t>(out);
  for (int b = 97; b <= 122; ++b) t[b - 40] = static_cast<std::uint8_t>(b);
  const std::pair<int, char> vowels[] = {{129, 'a'}, {133, 'e'}, {137, 'i'}, {141, 'o'}, {145, 'u'}, {153, 'm'}, {157, 'n'}};
  for (auto [from, letter] : vowels) {
    // The u group spans eight bytes, 145 to 152, and the others four. The last byte of the n
    // group, 160, fills index 120, the end of the table.
    const int last = letter == 'u' ? from + 7 : from + 3;
    for (int b = from; b <= last; ++b) t[b - 40] = static_cast<std::uint8_t>(letter);
  }
  return t;
}
constexpr std::array<std::uint8_t, 121> kPhoneticByteTable = MakePhoneticByteTable();

class PhoneticDecoder final : public DecoderBase {
 public:
  using DecoderBase::DecoderBase;
  void Destroy(TtsContext* context) override { ArenaDelete(context->arena, this); }

 protected:
  Fed Feed(std::uint8_t b, DecodedChar* out) override {
    const std::uint8_t mapped = b >= 40 && b <= 160 ? kPhoneticByteTable[b - 40] : 0;
    if (mapped == 0) return Fed::kDropped;
    out->gb[0] = mapped;
    out->cls = CharClass::kPhonetic;
    out->raw = 1;
    return Fed::kChar;
  }
  std::uint32_t PendingBytes() const override { return 0; }
  void DropPending() override {}
  bool EndsRunOnDrop() const override { return true; }
  std::uint32_t MinCapacity() const override { return 1; }
};

// Works one byte at a time, with no Unicode mapping and no pending state; bytes that MapAsciiToGb
// gives no class are dropped in Take.
class AsciiDecoder final : public DecoderBase {
 public:
  using DecoderBase::DecoderBase;
  void Destroy(TtsContext* context) override { ArenaDelete(context->arena, this); }

 protected:
  Fed Feed(std::uint8_t b, DecodedChar* out) override {
    out->cls = MapAsciiToGb(b, out->gb);
    out->raw = 1;
    return Fed::kChar;
  }
  std::uint32_t PendingBytes() const override { return 0; }
  void DropPending() override {}
};

// A u16 code point table indexed by (lead, trail); 0 when absent, damaged or without an entry.
std::uint32_t MainTableEntry(ResStream* table, std::uint8_t lead, std::uint8_t trail) {
  if (!table) return 0;
  table->failed = false;
  // A row holds 191 trails, 0x40 to 0xFE. B0 A1 gives 47 * 191 + 97 = 9074, which is byte offset
  // 18148.
  const std::uint32_t index = (lead - 0x81u) * 191 + (trail - 0x40u);
  if (!SeekResStream(table, 2 * index)) return 0;
  const std::uint16_t u = ReadResU16(table);
  return table->failed ? 0 : u;
}

// A main table is usable only when it holds every entry.
bool Usable(const ResStream* table) { return table && ResStreamSize(table) >= 2 * kMainTableEntries; }

// The count of a counted table when `entry_bytes` per entry fit after it; 0 otherwise.
std::uint32_t CountedEntries(ResStream* table, std::uint32_t entry_bytes) {
  if (!table) return 0;
  table->failed = false;
  if (!SeekResStream(table, 0)) return 0;
  const std::uint32_t count = ReadResU32(table);
  const std::uint32_t size = ResStreamSize(table);
  // Dividing the size instead of multiplying the count keeps a huge count from wrapping past the
  // check. On success the stream stands at offset 4, where FourByteCodePoint starts reading.
  if (table->failed || size < 4 || count > (size - 4) / entry_bytes) return 0;
  return count;
}

// The table holds count 32-bit code points followed by count 16-bit keys with the lead in the low
// byte: A4 40 is searched as 0x40A4. The scan is linear and the first match wins.
std::uint32_t Big5Supplement(ResStream* table, std::uint8_t lead, std::uint8_t trail) {
  const std::uint32_t count = CountedEntries(table, 6);
  const std::uint16_t key = static_cast<std::uint16_t>(lead | trail << 8);
  SeekResStream(table, 4 + 4 * count);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (ReadResU16(table) != key) continue;
    SeekResStream(table, 4 + 4 * i);
    const std::uint32_t u = ReadResU32(table);
    return table->failed ? 0 : u;
  }
  return 0;
}

// Finds the last range start not above linear; the scan stops at the first larger one, so the
// starts must ascend. The deltas follow all the starts: with 2 entries and found = 1, the delta is
// read at 4 + 8 + 4 = 16.
std::uint32_t FourByteCodePoint(ResStream* table, std::uint32_t linear) {
  const std::uint32_t count = CountedEntries(table, 8);
  std::uint32_t found = count;
  for (std::uint32_t i = 0; i < count && ReadResU32(table) <= linear; ++i) found = i;
  if (found == count) return 0;
  SeekResStream(table, 4 + 4 * count + 4 * found);
  const std::uint32_t delta = ReadResU32(table);
  // A delta of 0 marks a range without a code point. The unsigned addition wraps, so a delta can
  // also lower the value.
  return table->failed || delta == 0 ? 0 : linear + delta;
}

// A double-byte decoder with its main table and a second one (opened after the record, closed
// before it is given back).
template <class Derived>
class TableDecoder : public DecoderBase {
 public:
  TableDecoder(InputSource* const* source, UnicodeGbMapping* mapping) : DecoderBase(source), mapping_(mapping) {}
  void OpenTables(ResStream* main, ResStream* second) {
    main_ = main;
    second_ = second;
  }
  void Destroy(TtsContext* context) override {
    CloseResStream(context, second_);
    CloseResStream(context, main_);
    ArenaDelete(context->arena, static_cast<Derived*>(this));
  }

 protected:
  ~TableDecoder() = default;

  UnicodeGbMapping* mapping_;
  ResStream* main_ = nullptr;
  ResStream* second_ = nullptr;
};

class Big5Decoder final : public TableDecoder<Big5Decoder> {
 public:
  using TableDecoder::TableDecoder;

 protected:
  Fed Feed(std::uint8_t b, DecodedChar* out) override {
    if (lead_) {
      const std::uint8_t lead = lead_;
      lead_ = 0;
      // The bad trail is consumed with its lead and not tried as a new character: A4 20 yields
      // nothing.
      if (b < 0x40 || b > 0xFE) return Fed::kDropped;
      std::uint32_t u = Usable(main_) ? MainTableEntry(main_, lead, b) : 0;
      if (u == 0) u = Big5Supplement(second_, lead, b);
      if (u == 0) return Fed::kDropped;
      *out = Mapped(mapping_, u, 2);
      return Fed::kChar;
    }
    if (b >= 0x81 && b <= 0xFE) {
      lead_ = b;
      return Fed::kHeld;
    }
    *out = Mapped(mapping_, b, 1);
    return Fed::kChar;
  }
  std::uint32_t PendingBytes() const override { return lead_ ? 1 : 0; }
  void DropPending() override { lead_ = 0; }

 private:
  std::uint8_t lead_ = 0;
};

// The second table is the four-byte table.
class GbkDecoder final : public TableDecoder<GbkDecoder> {
 public:
  using TableDecoder::TableDecoder;

 protected:
  // lead_ holds a lead byte awaiting its trail; first_ holds the first half of a four-byte
  // character, lead and digit, until the second half is complete. If the byte after that half is
  // not another lead, the half is discarded and the byte counts as a single-byte character.
  Fed Feed(std::uint8_t b, DecodedChar* out) override {
    if (!lead_) {
      if (b >= 0x81 && b <= 0xFE) {
        lead_ = b;
        return Fed::kHeld;
      }
      DropPending();
      *out = Mapped(mapping_, b, 1);
      return Fed::kChar;
    }
    const std::uint8_t lead = lead_;
    lead_ = 0;
    if (b >= 0x40 && b <= 0xFE) {
      first_[0] = first_[1] = 0;
      return TwoByte(lead, b, out);
    }
    if (b >= 0x30 && b <= 0x39) {
      if (!first_[0]) {
        first_[0] = lead;
        first_[1] = b;
        return Fed::kHeld;
      }
      // Numbers the four-byte codes consecutively: 10 last digits, 126 leads before them, 10
      // digits before those. 81 31 82 33 gives 1260 + 10 + 3 = 1273.
      const std::uint32_t linear =
          (first_[0] - 0x81u) * 12600 + (first_[1] - 0x30u) * 1260 + (lead - 0x81u) * 10 + (b - 0x30u);
      first_[0] = first_[1] = 0;
      const std::uint32_t u = FourByteCodePoint(second_, linear);
      if (u == 0) return Fed::kDropped;
      *out = Mapped(mapping_, u, 4);
      return Fed::kChar;
    }
    first_[0] = first_[1] = 0;
    return Fed::kDropped;
  }
  std::uint32_t PendingBytes() const override { return (lead_ ? 1 : 0) + (first_[0] ? 2 : 0); }
  void DropPending() override { lead_ = first_[0] = first_[1] = 0; }

 private:
  Fed TwoByte(std::uint8_t lead, std::uint8_t trail, DecodedChar* out) {
    if (Usable(main_)) {
      *out = Mapped(mapping_, MainTableEntry(main_, lead, trail), 2);
      return Fed::kChar;
    }
    // Without the table GB2312 codes pass through as they stand.
    if (lead < 0xA1 || lead > 0xF7 || trail < 0xA1 || trail == 0xFF) return Fed::kDropped;
    out->gb[0] = lead;
    out->gb[1] = trail;
    out->raw = 2;
    // Only row A3 needs a look at the trail; elsewhere the lead decides: B0 A1 is a hanzi, A1 A1 a
    // symbol.
    out->cls = lead == 0xA3 ? ClassifyGb(out->gb, false) : lead >= 0xB0 ? CharClass::kHanzi : CharClass::kSymbol;
    return Fed::kChar;
  }

  std::uint8_t first_[2] = {};
  std::uint8_t lead_ = 0;
};

// Keeps a pointer to the caller's array of decoders, not a copy, so the array must outlive the
// selector. The first entry is in force at the start; with no current decoder, Decode reports
// kNone and size 0.
class Selector final : public CodePageSelector {
 public:
  Selector(const DecoderEntry* decoders, std::uint32_t count)
      : decoders_(decoders), count_(count), code_page_(count ? decoders[0].code_page : 0),
        current_(count ? decoders[0].decoder : nullptr) {}
  void Destroy(TtsContext* context) override { ArenaDelete(context->arena, this); }

  std::uint16_t GetCodePage() override { return code_page_; }
  void SetCodePage(std::uint16_t code_page) override {
    for (std::uint32_t i = 0; i < count_; ++i) {
      if (decoders_[i].code_page != code_page || code_page == code_page_) continue;
      // Asked of the old decoder before the switch, so that its held and pending bytes are counted
      // back. The seek then lets the new decoder read them again and drops leftovers from its own
      // earlier use.
      const std::uint32_t position = Position();
      code_page_ = code_page;
      current_ = decoders_[i].decoder;
      Seek(position);
      return;
    }
  }
  void Reset() override { Seek(0); }
  std::uint32_t Position() override { return current_ ? current_->Position() : 0; }
  void Seek(std::uint32_t position) override {
    if (current_) current_->Seek(position);
  }
  CharClass Decode(std::uint8_t* buffer, std::uint32_t* size) override {
    if (current_) return current_->Decode(buffer, size);
    *size = 0;
    return CharClass::kNone;
  }

 private:
  const DecoderEntry* decoders_;
  std::uint32_t count_;
  std::uint16_t code_page_;
  InputDecoder* current_;
};

}  // namespace

// Returns null for an unknown code page or when the record cannot be allocated. Without resources
// the double-byte decoders are still made, with null tables.
InputDecoder* CreateInputDecoder(TtsContext* context, std::uint16_t code_page, InputSource* const* source,
                                 UnicodeGbMapping* mapping, const ResourceSet* resources) {
  TtsArena* arena = context->arena;
  // The record comes first, then its tables, so that they are given back in the reverse order.
  auto open = [&](const Guid& id) { return resources ? OpenResourceByGuid(context, resources, id) : nullptr; };
  switch (code_page) {
    case 936: {
      auto* d = ArenaNew<GbkDecoder>(arena, source, mapping);
      if (d) {
        // A separate statement fixes the order: as two arguments of one call, the tables could be
        // opened in either order.
        ResStream* main = open(kGbkMainTable);
        d->OpenTables(main, open(kGbkFourByteTable));
      }
      return d;
    }
    case 950: {
      auto* d = ArenaNew<Big5Decoder>(arena, source, mapping);
      if (d) {
        ResStream* main = open(kBig5MainTable);
        d->OpenTables(main, open(kBig5SupplementTable));
      }
      return d;
    }
    case 437: return ArenaNew<AsciiDecoder>(arena, source);
    case 23456: return ArenaNew<PhoneticDecoder>(arena, source);
    case 65001: return ArenaNew<Utf8Decoder>(arena, source, mapping);
    case 1200: return ArenaNew<Utf16Decoder>(arena, source, mapping, false);
    case 1201: return ArenaNew<Utf16Decoder>(arena, source, mapping, true);
    default: return nullptr;
  }
}

CodePageSelector* CreateCodePageSelector(TtsContext* context, const DecoderEntry* decoders, std::uint32_t count) {
  return ArenaNew<Selector>(context->arena, decoders, count);
}

}  // namespace karavel::speech
