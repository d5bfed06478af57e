/*
 * Pins down the container's byte layout by building small manifests and reading fixed offsets in
 * the result. A 16-byte header ends in the entry count, then come 24-byte directory entries of id,
 * data offset and length, then the data, with each piece starting on a multiple of 4. Further
 * tests cover nesting, GBK text and the errors for bad manifests.
 */
#include <gtest/gtest.h>

#include "karavel/speechres/container.h"

namespace karavel::speechres {
namespace {

// Reads least significant byte first. The top byte is cast before its shift because it would
// otherwise be promoted to int, where a value of 0x80 or more does not fit after moving 24 bits.
std::uint32_t U32(const Bytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

constexpr auto kA = speech::MakeGuid("{7B175112-C9D7-4F0B-9296-5E7454FED00D}");

TEST(ContainerBuilder, WritesHeaderDirectoryAndData) {
  const Bytes out = BuildContainer(
      "header \"MINE\"\n"
      "entry {7B175112-C9D7-4F0B-9296-5E7454FED00D} bytes 01 02 03\n"
      "entry {7B175112-C9D7-4F0B-9296-5E7454FED00D} text \"a\\x00b\"  # same id again\n",
      ".");
  // Header, two directory entries of 24, and two pieces of three bytes each padded to four: 72 in
  // all.
  ASSERT_EQ(out.size(), 16u + 48u + 4u + 4u);
  // The explicit length 12 keeps the zero bytes in the comparison; without it the string would end
  // after MINE.
  EXPECT_EQ(std::string(out.begin(), out.begin() + 12), std::string("MINE\0\0\0\0\0\0\0\0", 12));
  EXPECT_EQ(U32(out, 12), 2u);
  const auto id = speech::GuidBytes(kA);
  EXPECT_TRUE(std::equal(id.begin(), id.end(), out.begin() + 16));
  EXPECT_EQ(out[16], 0x12);  // first field least significant byte first
  // The first entry starts at 16 and its id takes 16 bytes, so offset and length sit at 32 and 36;
  // the second entry's are 24 further on. Data begins at 16 + 48 = 64, and 64 + 3 = 67 rounds up
  // to 68.
  EXPECT_EQ(U32(out, 32), 64u);
  EXPECT_EQ(U32(out, 36), 3u);
  EXPECT_EQ(U32(out, 56), 68u);  // data aligned to 4
  EXPECT_EQ(U32(out, 60), 3u);
  EXPECT_EQ(out[64], 1);
  EXPECT_EQ(out[68], 'a');
  EXPECT_EQ(out[69], 0);
}

TEST(ContainerBuilder, NestedContainerOffsetsCountFromItsOwnStart) {
  const Bytes out = BuildContainer(
      "entry {00000000-0000-0000-0000-000000000001} container\n"
      "  entry {00000000-0000-0000-0000-000000000002} zeros 5\n"
      "end\n",
      ".");
  const std::uint32_t inner = U32(out, 32);
  ASSERT_EQ(inner, 40u);
  EXPECT_EQ(U32(out, inner + 12), 1u);
  // Seen from the outer container, these five bytes start at 40 + 40 = 80.
  EXPECT_EQ(U32(out, inner + 32), 40u);  // relative to the nested container
  EXPECT_EQ(U32(out, inner + 36), 5u);
}

TEST(ContainerBuilder, GbkWriterUsesCodePage936) {
  const Bytes out = BuildContainer("entry {00000000-0000-0000-0000-000000000001} gbk \"语速\"\n", ".");
  EXPECT_EQ(Bytes(out.begin() + 40, out.begin() + 44), (Bytes{0xD3, 0xEF, 0xCB, 0xD9}));
}

TEST(ContainerBuilder, ManifestFaultsNameTheirLine) {
  // The header text has 13 bytes and the field holds 12. "container" lacks its end, and "end" has
  // nothing to close.
  const char* bad[] = {
      "entry {nonsense} bytes 00",
      "entry {00000000-0000-0000-0000-000000000001} bytes 100",
      "entry {00000000-0000-0000-0000-000000000001} wav x",
      "entry {00000000-0000-0000-0000-000000000001} container",
      "end",
      "header \"thirteen byte\"",
      "entry {00000000-0000-0000-0000-000000000001} text \"open",
      "entry {00000000-0000-0000-0000-000000000001} file does-not-exist.bin",
  };
  for (const char* line : bad) {
    // The message has to be inspected as well as the type, hence a catch block in place of
    // EXPECT_THROW.
    try {
      BuildContainer(std::string("# first\n") + line + "\n", ".");
      ADD_FAILURE() << "accepted: " << line;
    } catch (const ManifestError& e) {
      EXPECT_NE(std::string(e.what()).find("line "), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace karavel::speechres
