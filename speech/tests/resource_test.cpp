/*
 * Checks how resources are found and read, from the page cache up to lookups by identifier, on
 * good, cut and damaged images. A TestResource holds the image and counts the reads that reach its
 * callback; its descriptor sets up a cache, and a set opened over that cache hands out streams and
 * narrower sets. The fixture tests need the arena first, then the cache, then the set, and they
 * close what a lookup returned. The cache tests skip arena and streams and call the cache
 * directly.
 */
#include <gtest/gtest.h>

#include <random>

#include "karavel/speech/resource.h"
#include "test_resource.h"

namespace karavel::speech {
namespace {

using testing::TestResource;

constexpr Guid kOuter = MakeGuid("00000000-0000-0000-0000-0000000000A0");
constexpr Guid kInner = MakeGuid("00000000-0000-0000-0000-0000000000B0");
// Used three times in the manifest, twice at the top level and once inside the kOuter container,
// so a lookup shows by its text which level it searched.
constexpr Guid kTwice = MakeGuid("00000000-0000-0000-0000-0000000000C0");
constexpr Guid kAbsent = MakeGuid("00000000-0000-0000-0000-0000000000FF");

// The order matters: "first" is directory entry 0 and "second" entry 2, and the tests that damage
// the image patch those entries by position.
constexpr const char* kManifest =
    "entry {00000000-0000-0000-0000-0000000000C0} text \"first\"\n"
    "entry {00000000-0000-0000-0000-0000000000A0} container\n"
    "  entry {00000000-0000-0000-0000-0000000000B0} bytes 01 02 03 04 05 06\n"
    "  entry {00000000-0000-0000-0000-0000000000C0} text \"nested\"\n"
    "end\n"
    "entry {00000000-0000-0000-0000-0000000000C0} text \"second\"\n";

// A resource with its cache, opened as a set in an arena.
class ResourceTest : public ::testing::Test {
 protected:
  // Reads keep fetching from the resource's live image, so the caller must keep the resource alive
  // while the set is used. A failed ASSERT here leaves only this helper, not the test that called
  // it.
  void Open(TestResource& resource, bool cached = true) {
    ASSERT_TRUE(ArenaInit(&context_, work_.data(), work_.size));
    InitResourceCache(&cache_, resource.Descriptor(cached));
    set_ = OpenResourceSet(context_, &cache_, 1);
    ASSERT_NE(set_, nullptr);
  }

  std::string ReadAll(ResStream* s) {
    // Asks for the stream's full size, so the stream must still be at its start.
    std::string text(ResStreamSize(s), '\0');
    EXPECT_TRUE(ReadResBytes(s, text.data(), static_cast<std::uint32_t>(text.size())));
    return text;
  }

  testing::WorkArea work_{16384};
  TtsContext* context_ = nullptr;
  ResourceCache cache_;
  ResourceSet* set_ = nullptr;
};

TEST_F(ResourceTest, DuplicateIdentifiersOpenTheFirstAndSelectAll) {
  TestResource r = TestResource::FromManifest(kManifest);
  Open(r);
  ResStream* first = OpenResourceByGuid(context_, set_, kTwice);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ReadAll(first), "first");
  CloseResStream(context_, first);

  ResourceStatus status;
  ResourceSet* all = SelectResourcesByGuid(context_, set_, kTwice, &status);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(status, ResourceStatus::kFound);
  ASSERT_EQ(all->count, 2u);  // the nested one belongs to its own container
  // The selected streams keep directory order, so index 1 is the later top-level entry.
  EXPECT_EQ(ReadAll(&all->streams[1]), "second");
  CloseResourceSet(context_, all);

  EXPECT_EQ(OpenResourceByGuid(context_, set_, kAbsent, &status), nullptr);
  EXPECT_EQ(status, ResourceStatus::kMissing);
}

TEST_F(ResourceTest, NestedContainerIsSelectedWithin) {
  TestResource r = TestResource::FromManifest(kManifest);
  Open(r);
  // The selected container serves as a set itself, and lookups in it see its own entries only:
  // kTwice now gives "nested", not "first".
  ResourceSet* outer = SelectResourcesByGuid(context_, set_, kOuter);
  ASSERT_NE(outer, nullptr);
  ResStream* nested = OpenResourceByGuid(context_, outer, kTwice);
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(ReadAll(nested), "nested");
  CloseResStream(context_, nested);

  ResStream* inner = OpenResourceByGuid(context_, outer, kInner);
  ASSERT_NE(inner, nullptr);
  // Values are little-endian: bytes 01 02 give 0x0201, and 03 to 06 give 0x06050403. Together they
  // use up all six bytes, so the next read is past the end.
  EXPECT_EQ(ReadResU16(inner), 0x0201);
  EXPECT_EQ(ReadResU32(inner), 0x06050403u);
  EXPECT_FALSE(inner->failed);
  EXPECT_EQ(ReadResU8(inner), 0);  // beyond the sub-resource's end
  EXPECT_TRUE(inner->failed);

  // A failed read does not make the stream useless: it can still be moved and read again.
  EXPECT_TRUE(SeekResStream(inner, 2));
  EXPECT_EQ(TellResStream(inner), 2u);
  EXPECT_EQ(ReadResU8(inner), 3);
  // Position 6, just behind the last byte, is allowed. Position 7 is refused and leaves the
  // position where it was.
  EXPECT_TRUE(SeekResStream(inner, 6));
  EXPECT_FALSE(SeekResStream(inner, 7));
  EXPECT_EQ(TellResStream(inner), 6u);
  CloseResStream(context_, inner);
  CloseResourceSet(context_, outer);
}

TEST(ResourceDescriptor, CheckTable) {
  // Four tags and 64 bytes match the one accepted layout, 4 pages of 16 bytes. Table and buffer
  // must be given together or not at all; 500 and 3 are not powers of two.
  PageTag table[4];
  std::uint8_t buffer[64];
  struct Case {
    PageTag* table;
    std::uint8_t* buffer;
    std::uint32_t page_size, page_count;
    bool valid;
  } cases[] = {
      {nullptr, nullptr, 0, 0, true},  // no cache: every read goes to the callback
      {table, nullptr, 16, 4, false},
      {nullptr, buffer, 16, 4, false},
      {table, buffer, 500, 4, false},
      {table, buffer, 16, 3, false},
      {table, buffer, 16, 4, true},
  };
  for (const Case& c : cases) {
    ResourceDescriptor d;
    d.read = TestResource::Read;
    d.page_table = c.table;
    d.page_buffer = c.buffer;
    d.page_size = c.page_size;
    d.page_count = c.page_count;
    EXPECT_EQ(CheckResourceDescriptor(d), c.valid) << c.page_size << " " << c.page_count;
  }
}

std::vector<std::uint8_t> Counting(std::size_t n) {
  std::vector<std::uint8_t> v(n);
  // i * 7 alone repeats every 256 bytes, which would make all pages of 512 look alike. The i / 251
  // term shifts the pattern, so data from a wrong page shows up.
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  return v;
}

TEST(ResourceCache, PagesAndRunsAtTheTableEnd) {
  TestResource r(Counting(1 << 20));
  ResourceCache cache;
  InitResourceCache(&cache, r.Descriptor());
  std::uint8_t out[10 * 512];

  // Bytes 511 to 610 touch the last byte of page 0 and the start of page 1, hence two callback
  // reads. The next request, 600 to 609, lies in page 1 and costs none.
  ASSERT_TRUE(CacheRead(&cache, out, 511, 100));  // two pages
  EXPECT_EQ(r.reads, 2);
  EXPECT_TRUE(std::equal(out, out + 100, r.image.begin() + 511));
  ASSERT_TRUE(CacheRead(&cache, out, 600, 10));  // already present
  EXPECT_EQ(r.reads, 2);

  const std::uint32_t slot1023 = 1023 * 512;
  r.reads = 0;
  // Nine pages starting at the last slot run on into the spare pages, so they can lie in one piece
  // and are filled by one callback read each. A tenth page has no room.
  ASSERT_TRUE(CacheRead(&cache, out, slot1023, 9 * 512));  // slot 1023 plus the 8 spares
  EXPECT_EQ(r.reads, 9);
  EXPECT_TRUE(std::equal(out, out + 9 * 512, r.image.begin() + slot1023));
  r.reads = 0;
  ASSERT_TRUE(CacheRead(&cache, out, slot1023, 10 * 512));  // too long: straight to the callback
  EXPECT_EQ(r.reads, 1);
  EXPECT_TRUE(std::equal(out, out + 10 * 512, r.image.begin() + slot1023));
}

TEST(ResourceCache, BlocksAboveTheEightBitRangeKeepTheirOwnPages) {
  // Blocks of 64 bytes (4 pages of 16): block 256 shares its slots with block 0.
  TestResource r(Counting(300 * 64), 16, 4, 1);
  ResourceCache cache;
  InitResourceCache(&cache, r.Descriptor());
  // Block 0 comes again after 256 has taken its slots. If a tag kept only the low eight bits of
  // the block number, 0 and 256 would look the same and return each other's bytes.
  for (std::uint32_t block : {0u, 255u, 256u, 0u, 299u, 256u}) {
    std::uint8_t out[20];
    // Starting at 10, the 20 bytes cross from the block's first page into its second.
    ASSERT_TRUE(CacheRead(&cache, out, block * 64 + 10, 20));
    EXPECT_TRUE(std::equal(out, out + 20, r.image.begin() + block * 64 + 10)) << "block " << block;
  }
  // Two of the four bytes exist, yet the whole read fails and the output is cleared. The image
  // holds 62 at that place, so the 0 cannot be image data.
  std::uint8_t beyond[4] = {9, 9, 9, 9};
  EXPECT_FALSE(CacheRead(&cache, beyond, 300 * 64 - 2, 4));
  EXPECT_EQ(beyond[0], 0);
}

TEST(ResourceCache, ReadsEndAtTheImageEnd) {
  for (bool cached : {true, false}) {
    TestResource r(Counting(1000), 16, 4, 1);
    ResourceCache cache;
    InitResourceCache(&cache, r.Descriptor(cached));
    std::uint8_t out[4];
    // The last page covers 992 to 1007 but the image ends at 1000, so filling it must stop at the
    // known size instead of asking the callback for bytes outside.
    EXPECT_TRUE(CacheRead(&cache, out, 996, 4)) << cached;  // the last four bytes
    EXPECT_TRUE(std::equal(out, out + 4, r.image.begin() + 996));
    EXPECT_FALSE(CacheRead(&cache, out, 997, 4)) << cached;  // one byte past
    EXPECT_EQ(CacheMap(&cache, 997, 4), nullptr);
    EXPECT_EQ(r.outside_reads, 0) << cached;
  }
}

// Little-endian u32 of the image, as the directory stores it.
std::uint32_t ImageU32(const std::vector<std::uint8_t>& image, std::size_t at) {
  // The last byte is widened before the shift because a value of 0x80 or more, shifted by 24, does
  // not fit an int.
  return image[at] | image[at + 1] << 8 | image[at + 2] << 16 | static_cast<std::uint32_t>(image[at + 3]) << 24;
}

void SetImageU32(std::vector<std::uint8_t>& image, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) image[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Without a size, the image's end shows only as a failing read: that must fail, not give zeros.
TEST(ResourceCache, AFailedPageFillFailsTheReadWithoutASize) {
  TestResource r(Counting(1000), 16, 4, 1);
  ResourceDescriptor d = r.Descriptor();
  // Size 0 means unknown, so no range check can refuse a read in advance.
  d.size = 0;
  ResourceCache cache;
  InitResourceCache(&cache, d);
  std::uint8_t out[4];
  EXPECT_TRUE(CacheRead(&cache, out, 980, 4));  // page 976-991, inside
  EXPECT_TRUE(std::equal(out, out + 4, r.image.begin() + 980));
  std::fill(out, out + 4, 9);
  // Bytes 992 to 995 do exist, but the cache fetches the whole page, and that fetch fails.
  EXPECT_FALSE(CacheRead(&cache, out, 992, 4));  // page 992-1007 runs past the end
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(CacheMap(&cache, 992, 4), nullptr);
  // A failed map must not leave the cache marked as mapped, or later maps would be treated as
  // second ones.
  EXPECT_FALSE(cache.mapped);
  // The failed page was not kept: once the bytes are there, the same page reads them.
  r.image = Counting(1024);
  EXPECT_TRUE(CacheRead(&cache, out, 996, 4));
  EXPECT_TRUE(std::equal(out, out + 4, r.image.begin() + 996));
}

// A size-less directory head that promises millions of entries ends at the first unreadable one.
TEST_F(ResourceTest, SizelessDirectoryStopsAtTheImageEnd) {
  TestResource r(std::vector<std::uint8_t>(16, 0), 16, 4, 1);  // the head fills one page exactly
  // The count at offset 12 now claims 16,777,215 entries, and without a size nothing contradicts
  // it. Entry 0 would start at byte 16, on a page that cannot be filled.
  SetImageU32(r.image, 12, 0x00FFFFFF);
  ResourceDescriptor d = r.Descriptor();
  d.size = 0;
  ASSERT_TRUE(ArenaInit(&context_, work_.data(), work_.size));
  InitResourceCache(&cache_, d);
  set_ = OpenResourceSet(context_, &cache_, 1);
  ASSERT_NE(set_, nullptr);
  EXPECT_EQ(CheckResourceDirectory(&set_->streams[0]), ResourceStatus::kCorrupt);
  ResourceStatus status;
  EXPECT_EQ(OpenResourceByGuid(context_, set_, kTwice, &status), nullptr);
  EXPECT_EQ(status, ResourceStatus::kCorrupt);
  EXPECT_LT(r.reads, 20);  // each walk ends at its first entry
}

TEST_F(ResourceTest, SecondMapWhileMappedIsACopy) {
  TestResource r = TestResource::FromManifest(kManifest);
  Open(r);
  ResStream* a = OpenResourceByGuid(context_, set_, kTwice);
  ResStream* b = OpenResourceByGuid(context_, set_, kTwice);
  const std::uint8_t* pa = MapResBlock(context_, a, 5);
  ASSERT_NE(pa, nullptr);
  EXPECT_TRUE(cache_.mapped);
  EXPECT_EQ(a->temp, nullptr);
  // The cache lends out one mapping at a time. While a holds it, b gets a copy in its own temp
  // buffer, so neither pointer disturbs the other.
  const std::uint8_t* pb = MapResBlock(context_, b, 5);
  ASSERT_NE(pb, nullptr);
  EXPECT_EQ(pb, b->temp);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pb), 5), "first");
  UnmapResBlock(context_, b);
  UnmapResBlock(context_, a);
  EXPECT_FALSE(cache_.mapped);
  // The earlier map used up all five bytes of "first", so even one more is too many.
  EXPECT_EQ(MapResBlock(context_, a, 1), nullptr);  // beyond the end
  EXPECT_TRUE(a->failed);
  CloseResStream(context_, b);
  CloseResStream(context_, a);
}

TEST_F(ResourceTest, UncachedResourceReadsThroughTheCallback) {
  TestResource r = TestResource::FromManifest(kManifest);
  Open(r, false);
  ResStream* s = OpenResourceByGuid(context_, set_, kTwice);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(ReadAll(s), "first");
  CloseResStream(context_, s);
}

TEST_F(ResourceTest, EntryOutsideItsContainerIsCorrupt) {
  TestResource r = TestResource::FromManifest(kManifest);
  // The directory follows a 16-byte head, and an entry's size is at offset 20 of its 24 bytes.
  // Changing the low byte turns size 5 into 255.
  r.image[16 + 20] = 0xFF;  // size of the first entry far beyond the file
  Open(r);
  EXPECT_EQ(CheckResourceDirectory(&set_->streams[0]), ResourceStatus::kCorrupt);
  ResourceStatus status;
  ResStream* s = OpenResourceByGuid(context_, set_, kTwice, &status);
  // The directory check reports any bad entry, while a lookup passes over it and goes on to the
  // next match.
  ASSERT_NE(s, nullptr);  // the later entry with the identifier is sound
  EXPECT_EQ(status, ResourceStatus::kFound);
  EXPECT_EQ(ReadAll(s), "second");
  CloseResStream(context_, s);
}

TEST_F(ResourceTest, AnEntryMayEndAtTheImageEndButNotOnePast) {
  const std::size_t last = 16 + 2 * 24;  // the directory entry of "second", the third one
  for (std::uint32_t past : {0u, 1u}) {
    TestResource r = TestResource::FromManifest(kManifest);
    const std::uint32_t offset = ImageU32(r.image, last + 16);
    // Makes the entry end exactly at the image end, plus past. With an offset of 100 in a 106-byte
    // image, size 6 is accepted and 7 is one too many.
    SetImageU32(r.image, last + 20, static_cast<std::uint32_t>(r.image.size()) - offset + past);
    Open(r);
    EXPECT_EQ(CheckResourceDirectory(&set_->streams[0]),
              past == 0 ? ResourceStatus::kFound : ResourceStatus::kCorrupt) << past;
    ResourceStatus status;
    ResourceSet* found = SelectResourcesByGuid(context_, set_, kTwice, &status);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->count, past == 0 ? 2u : 1u) << past;
    EXPECT_EQ(status, ResourceStatus::kFound);
    CloseResourceSet(context_, found);
    // The next round starts the arena again over the same work area, so this round's set has to be
    // closed first.
    CloseResourceSet(context_, set_);
    ArenaRelease(context_);
  }
}

TEST_F(ResourceTest, TruncatedDirectoryIsCorrupt) {
  TestResource r = TestResource::FromManifest(kManifest);
  // 40 bytes are the 16-byte head and one 24-byte entry, whose data is cut off. The lookup must
  // then report corrupt, not missing.
  r.image.resize(40);  // count says 3 entries, one fits
  Open(r);
  EXPECT_EQ(CheckResourceDirectory(&set_->streams[0]), ResourceStatus::kCorrupt);
  ResourceStatus status;
  EXPECT_EQ(SelectResourcesByGuid(context_, set_, kTwice, &status), nullptr);
  EXPECT_EQ(status, ResourceStatus::kCorrupt);
}

TEST_F(ResourceTest, DamagedFilesNeverReadOutsideTheImage) {
  const TestResource good = TestResource::FromManifest(kManifest);
  // The fixed seed gives the same damage on each run, so the round number in a failure message is
  // enough to repeat it.
  std::mt19937 random(13);
  for (int round = 0; round < 300; ++round) {
    TestResource r(good.image);
    for (int k = 0; k < 4; ++k) r.image[random() % r.image.size()] = static_cast<std::uint8_t>(random());
    // Cut short, never to nothing: a descriptor size of 0 means the size is not known.
    if (round % 3 == 0) r.image.resize(std::max<std::size_t>(1, random() % r.image.size()));
    ASSERT_TRUE(ArenaInit(&context_, work_.data(), work_.size));
    InitResourceCache(&cache_, r.Descriptor(round % 2 == 0));  // cached and straight to the callback
    set_ = OpenResourceSet(context_, &cache_, 1);
    for (const Guid& id : {kOuter, kInner, kTwice}) {
      if (ResourceSet* found = SelectResourcesByGuid(context_, set_, id)) {
        for (std::uint32_t i = 0; i < found->count; ++i) {
          // The found entry may be plain text, which is then read as if it were a directory.
          // Results are ignored here; what counts is that no read leaves the image.
          if (ResourceSet* inner = SelectResourcesByGuid(context_, found, kTwice)) CloseResourceSet(context_, inner);
          std::uint8_t sink[64];
          // A damaged size can be huge, so the read is capped at the 64 bytes of sink.
          ReadResBytes(&found->streams[i], sink, std::min<std::uint32_t>(64, ResStreamSize(&found->streams[i])));
        }
        CloseResourceSet(context_, found);
      }
    }
    CloseResourceSet(context_, set_);
    ArenaRelease(context_);
    ASSERT_TRUE(context_->arena->empty());
    ASSERT_EQ(r.outside_reads, 0) << "round " << round;
  }
}

}  // namespace
}  // namespace karavel::speech
