#pragma once
// Input decoding: the seven decoders that turn the raw input bytes into runs of GB text of one
// character class, the selector that holds them, and the Unicode-to-GB mapping they share.
//
// Mapping resource format (numbers least significant byte first):
//   0   4        not used
//   4   4        form: 1 dense, 2 sparse
//   8   4        first code point F
//   dense:  12 u32 count N, 16 N x 2 GB bytes for F .. F+N-1
//   sparse: 16 u32 count M, 20 M x {u16 code point - F, 2 GB bytes}, searched in order
// Big5 and GBK main tables: u16 code point per (lead 81-FE, trail 40-FE) at (lead-81h)*191 +
// (trail-40h); 0 = none. Big5 supplementary: u32 K, u32 code points[K], u16 keys[K] (lead +
// 256 x trail). GBK four-byte: u32 K, u32 range starts[K] (ascending linear indexes), u32 deltas[K].
#include <cstdint>

#include "karavel/speech/guid.h"
#include "karavel/speech/modules.h"
#include "karavel/speech/params.h"
#include "karavel/speech/resource.h"

namespace karavel::speech {

class InputSource;

inline constexpr Guid kMappingSetA[6] = {
    MakeGuid("7F6D6595-F281-43B0-9EE5-6DD89A420548"), MakeGuid("6E492B86-24A7-4A41-A9EF-6B7989B89628"),
    MakeGuid("6C27173B-61A9-4A6F-B219-7C1793D61A8F"), MakeGuid("18C9471B-457F-4315-B177-04C9A11A1468"),
    MakeGuid("F75B8F6D-D8F6-4D92-AEE7-1B959E57720B"), MakeGuid("EE7F32A0-D87D-4D9D-BD6C-1A07CD96C4D2")};
inline constexpr Guid kMappingSetB[6] = {
    MakeGuid("89413931-6887-4C6F-9460-B6E9C7314ED8"), MakeGuid("001ECB73-BF8B-40CA-BBA7-D604471CFA9D"),
    MakeGuid("4ACCE600-95FE-4744-B484-FCBE8013009E"), MakeGuid("4EFDA8E4-7AA9-4792-A2E8-ACF0BB812BB0"),
    MakeGuid("AB85982A-074E-4760-AAE2-EEC0A83449AA"), MakeGuid("8713D9DF-0648-4D66-86D0-2FA32740EF0A")};
inline constexpr Guid kMappingFallback = MakeGuid("C8B3A238-7601-4C05-96E1-028E0E5297BB");
inline constexpr Guid kBig5MainTable = MakeGuid("2DCE3FE5-19EA-4B6A-93F9-32EE72B2EECD");
inline constexpr Guid kBig5SupplementTable = MakeGuid("9A8130C2-EECE-4D4D-8F89-42E7FE10DC2D");
inline constexpr Guid kGbkMainTable = MakeGuid("79056E6E-F29D-430C-9E74-69979A5B8E50");
inline constexpr Guid kGbkFourByteTable = MakeGuid("611C81AA-D141-4BBC-B13E-30A65098CB30");
// A speaker whose data holds this resource reads with mapping set B (Cantonese).
inline constexpr Guid kCantoneseVoiceMark = MakeGuid("A728D074-3612-406F-8277-134CEB5E4089");

inline constexpr std::uint32_t kMappingDense = 1;
inline constexpr std::uint32_t kMappingSparse = 2;
inline constexpr std::uint32_t kMainTableEntries = 126 * 191;

// Bytes a decoded character takes in a run of its class.
inline constexpr std::uint32_t CharClassBytes(CharClass c) {
  return c == CharClass::kDigit || c == CharClass::kLetter || c == CharClass::kPhonetic ? 1 : 2;
}

class UnicodeGbMapping final : public EngineModule {
 public:
  static UnicodeGbMapping* Create(TtsContext* context, const ResourceSet* resources, ParamStore* params);
  void Destroy(TtsContext* context) override;

  // Maps one code point; out receives one byte (classes 3, 5, 8) or two.
  CharClass Map(std::uint32_t u, std::uint8_t out[2]);

  bool voice_b() const { return voice_flag_ != 0; }
  bool taiwan_rules() const { return taiwan_rules_ != 0; }

 private:
  static std::uint16_t OnParam(TtsContext* context, void* user, ParamName name, ParamValue value);
  bool Lookup(std::uint32_t u, std::uint8_t out[2]);

  std::int32_t voice_flag_ = 0;
  std::int32_t taiwan_rules_ = 0;
  ResStream* set_a_[6] = {};
  ResStream* set_b_[6] = {};
  ResStream* fallback_ = nullptr;
  const ResourceSet* resources_ = nullptr;
  ParamStore* params_ = nullptr;
  std::uint32_t last_code_point_ = 0;
  TtsContext* context_ = nullptr;
};

// The mapping of one byte at or below 80h (and of the few bytes code page 437 reads directly).
CharClass MapAsciiToGb(std::uint8_t b, std::uint8_t out[2]);
// The GB bytes of a code point in a mapping resource; false when it has none (or the stream is
// absent or damaged).
bool LookupMappingResource(ResStream* stream, std::uint32_t u, std::uint8_t out[2]);
// The class of two GB bytes (the last step of the mapping); rewrites out to one byte for ASCII
// digits and letters.
CharClass ClassifyGb(std::uint8_t out[2], bool voice_b);

// Builds the decoder of one code page, reading the input that *source points to (null for a page not in kDecoderCodePages, or when the arena
// is exhausted) and the selector over the instance's seven decoders.
InputDecoder* CreateInputDecoder(TtsContext* context, std::uint16_t code_page, InputSource* const* source,
                                 UnicodeGbMapping* mapping, const ResourceSet* resources);
CodePageSelector* CreateCodePageSelector(TtsContext* context, const DecoderEntry* decoders, std::uint32_t count);

}  // namespace karavel::speech
