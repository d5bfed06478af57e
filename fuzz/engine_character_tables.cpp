// The character tables of the CVDATA resources (GB-UNI, UNI-GB, QXK_UNI, QXH_UNI, JP2QX_TBL) as
// any bytes, and text converted through them in every direction the programs use.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "karavel/engine/jp_to_qx.h"
#include "karavel/engine/qx_code.h"

using namespace karavel;
using namespace karavel::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = fuzz::InputParts(data, size, 6);
  GbUnicodeTables gb;
  gb.SetGbToUnicode(fuzz::Bytes(parts[0]));
  gb.SetUnicodeToGb(fuzz::Bytes(parts[1]));
  QxUnicodeTables qx;
  qx.SetSimplified(fuzz::Bytes(parts[2]));
  qx.SetTraditional(fuzz::Bytes(parts[3]));
  JpToQxTable jp;
  jp.Set(fuzz::Bytes(parts[4]));

  const std::string_view text = parts[5];
  const std::string fromJapanese = JpToQx(jp, text);
  QxToUnicode(qx, fromJapanese, Script::Simplified);
  QxToUnicode(qx, text, Script::Traditional);
  const std::u16string unicode = GbToUnicode(gb, text);
  UnicodeToGb(gb, unicode);
  const std::string fromUtf8 = Utf8ToQx(gb, text);
  QxToUtf8(gb, fromUtf8);
  QxToUtf16(gb, text);
  QxToGb(text);
  if (GbToQx(text).size() > text.size()) std::abort();
  return 0;
}
