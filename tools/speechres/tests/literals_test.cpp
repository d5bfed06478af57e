/*
 * Checks that a catalogue of named UTF-8 texts becomes GB-encoded C++ definitions and matching
 * extern declarations, and that faulty catalogues are refused.
 */
#include <gtest/gtest.h>

#include "karavel/speechres/container.h"
#include "karavel/speechres/literals.h"

namespace karavel::speechres {
namespace {

TEST(Literals, CatalogueBecomesGbDefinitions) {
  const auto literals = ReadLiteralCatalogue("# names\nkSpeed \"语速\"\nkState \"TTS 状态\" # run state\n");
  ASSERT_EQ(literals.size(), 2u);
  EXPECT_EQ(literals[0].gb, "\xD3\xEF\xCB\xD9");
  EXPECT_EQ(literals[1].gb.substr(0, 4), "TTS ");
  const std::string source = LiteralSource(literals, "gb_literals.h");
  // The length counts bytes, so two characters give 4.
  EXPECT_NE(source.find("const GbText kSpeed{\"\\xD3\\xEF\\xCB\\xD9\", 4};"), std::string::npos);
  EXPECT_NE(LiteralHeader(literals).find("extern const GbText kState;"), std::string::npos);
}

TEST(Literals, FaultsAreRefused) {
  // In turn: a repeated name, a name starting with a digit, a missing text, and a Hangul syllable
  // outside code page 936.
  for (const char* bad : {"kA \"一\"\nkA \"二\"\n", "1x \"一\"\n", "kA\n", "kA \"\xEA\xB0\x80\"\n"}) {
    EXPECT_THROW(ReadLiteralCatalogue(bad), ManifestError) << bad;
  }
}

}  // namespace
}  // namespace karavel::speechres
