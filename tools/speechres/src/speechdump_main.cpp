// speechdump <Resource.irf> <text> ...: reads each UTF-8 text through the Chinese front end and
// prints its words (with shape), pinyin with tone digits, categories and break levels, one line
// a syllable:
//   index  character  pinyin  word-length  shape  category  break
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "karavel/platform/codepage.h"
#include "karavel/speech/chinese_front_end.h"
#include "karavel/speechres/container.h"

namespace {

using namespace karavel::speech;

// Holds the resource file in memory and serves it to the page cache through a plain function
// pointer, with the object itself as the context.
struct Resource {
  std::vector<std::uint8_t> image;
  static bool Read(void* context, void* destination, std::uint32_t offset, std::uint32_t n) {
    auto* self = static_cast<Resource*>(context);
    // Added in 64 bits, so a large offset cannot wrap past the test. A request beyond the end
    // copies nothing and returns false.
    if (std::uint64_t{offset} + n > self->image.size()) return false;
    std::copy_n(self->image.data() + offset, n, static_cast<std::uint8_t*>(destination));
    return true;
  }
};

// Finds the syllable's phones between its first phone and that of the next syllable, or the end of
// the phones for the last one, and names the pair of initial and final. Without a final the result
// is "-"; a missing initial is passed on as kNoPhone.
std::string Pinyin(const ChineseSentence& s, std::size_t i) {
  PhoneId initial = kNoPhone, final = kNoPhone;
  const std::size_t end = i + 1 < s.syllable_count ? s.syllables[i + 1].first_phone : s.phone_count;
  for (std::size_t p = s.syllables[i].first_phone; p < end; ++p) {
    // Phones in this stretch that are marked as belonging to another syllable are left out.
    if (s.phone_syllables[p] != i) continue;
    if (IsVowelPhone(s.phones[p])) final = s.phones[p]; else if (IsConsonantPhone(s.phones[p])) initial = s.phones[p];
  }
  if (final == kNoPhone) return "-";
  char name[8];
  const std::size_t n = MandarinSyllableName(FindMandarinSyllable(initial, final), name);
  const int tone = s.syllables[i].tone;
  // The name is taken by its returned length, not as a terminated string. A tone of 0 prints as 0;
  // others count from kMandarinToneBase.
  return std::string(name, n) + std::to_string(tone ? tone - kMandarinToneBase : 0);
}

// Resets the sentence, appends the text as one Chinese run, closes the run and then runs the front
// end. The sentence is reused from text to text, so the reset has to come first.
void Dump(TtsContext* ctx, FrontEndContext* fe, ChineseSentence* s, const std::string& utf8) {
  const std::string gb = karavel::speechres::Utf8ToGbk(utf8);
  FrontEndWork* work = &s->work;
  ResetSentence(work, s);
  AppendToSentence(ctx, fe, work, kChineseRun, reinterpret_cast<const std::uint8_t*>(gb.data()), gb.size());
  CloseRun(ctx, fe, work);
  // Words and shapes are the chunk's; they are gone once the chunk joins the utterance.
  std::vector<int> lengths(work->word_length, work->word_length + work->syllable_count);
  std::vector<int> shapes(work->word_shape, work->word_shape + work->syllable_count);
  RunChineseFrontEnd(ctx, fe, work, s, false, false);
  std::printf("%s\n", utf8.c_str());
  // Printing starts at syllable 2, and the copied arrays count from the chunk's first syllable:
  // syllable 2 pairs with lengths[0], syllable 3 with lengths[1].
  for (std::size_t i = 2; i < s->syllable_count; ++i) {
    const SyllableEntry& e = s->syllables[i];
    // Text offsets count bytes of the GBK string, and two bytes make one character.
    const std::string character = gb.substr(e.text_offset, 2);
    std::u16string unit = karavel::ToUtf16(karavel::CodePage::Gbk, character);
    std::printf("%3zu  %s  %-8s %3d  0x%02X  %3d  %d\n", i, karavel::Utf16ToUtf8(unit).c_str(), Pinyin(*s, i).c_str(),
                lengths[i - 2], static_cast<unsigned>(shapes[i - 2] & 0xFF), e.category, e.break_level);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: speechdump <Resource.irf> <text> ...\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  Resource resource{std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
  // A file that cannot be opened also gives an empty image, so this one test covers both cases.
  if (resource.image.empty()) {
    std::fprintf(stderr, "speechdump: cannot read %s\n", argv[1]);
    return 1;
  }
  // Counted in 64-bit units so that the arena of 128000 bytes is aligned to 8.
  std::vector<std::uint64_t> area(128000 / 8);
  TtsContext* ctx = nullptr;
  ArenaInit(&ctx, area.data(), area.size() * 8);
  // One tag and one buffer page for each regular and spare page. The descriptor keeps raw pointers
  // to both vectors and to the resource, so they have to outlive the cache.
  std::vector<PageTag> tags(kHostPageCount + kHostSparePages);
  std::vector<std::uint8_t> pages(tags.size() * kHostPageSize);
  ResourceDescriptor d;
  d.context = &resource;
  d.read = Resource::Read;
  d.size = static_cast<std::uint32_t>(resource.image.size());
  d.page_table = tags.data();
  d.page_buffer = pages.data();
  d.page_size = kHostPageSize;
  d.page_count = kHostPageCount;
  d.spare_pages = kHostSparePages;
  ResourceCache cache;
  InitResourceCache(&cache, d);
  ResourceSet* set = OpenResourceSet(ctx, &cache, 1);
  FrontEndContext fe;
  InitFrontEndModules(ctx, &fe, set, MakeGuid("D4CCA58D-745F-4BEA-8F51-428E4CA7BAC6"));
  auto sentence = std::make_unique<ChineseSentence>();
  int status = 0;
  for (int i = 2; i < argc; ++i) {
    // A text that throws is reported and turns the exit status to 1, while the remaining texts are
    // still read.
    try {
      Dump(ctx, &fe, sentence.get(), argv[i]);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "speechdump: %s\n", e.what());
      status = 1;
    }
  }
  // Undone in the reverse order of the setup: the modules were initialized from the resource set,
  // so they go first.
  ReleaseFrontEndModules(ctx, &fe);
  CloseResourceSet(ctx, set);
  return status;
}
