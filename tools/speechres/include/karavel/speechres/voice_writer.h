#pragma once
// The voice writer: compiles voice descriptions into the three model streams of a speaker
// (durations, pitch, spectrum), one language block per description, each listing only its language.
//
// A description is one block, read line by line ("#" starts a comment):
//
//   language 1                    1 Mandarin and Cantonese text, 2 English
//   f0 150                        F0 reference (Hz) of the pitch records
//   rate 16000                    sample rate of the spectrum (Hz; 16000 when not given)
//   precision 4 8 8               precision indexes of a stream value written as its mean alone
//
//   duration NAME MEAN VARIANCE              a phone duration (10 µs units)
//   states NAME MEAN VARIANCE × 5            the five state durations of a phone
//   pitch NAME WEIGHT STREAM                 voicing weight (16384 = one half), log F0 (32768 = 1.0)
//   spectrum NAME STREAM STREAM × 24         log gain (8192 = 1.0), then the 24 LSPs
//     a STREAM is "mean" or "mean,delta,delta2,precision,precision,precision"
//
//   tree phone-duration | state-duration | pitch K | spectrum K      (K = 0-4, or * for all five:
//     phone = a: NAME                           then "#" in a record name is the state number)
//     tone in class 4:
//       phone[-1] in class 3: NAME
//       else: NAME
//     else: NAME
//
// A tree is a chain of "question: record" lines ending with "else: record"; a question or else
// whose record is left out owns the more deeply indented chain below it. Questions are named
// features with a value (see kQuestions in voice_writer.cpp): "phone = a", "tone in class 4",
// "boundary class is 3", "position in syllable = H", "break after <= 2", ...
// Each state's records hold only what its tree names, in the order of the description; a leaf
// byte is its record's index in that area (modulo 128). Offsets are computed; faults are
// reported as ManifestError with the line.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "karavel/speechres/container.h"

namespace karavel::speechres {

enum class VoiceRecordKind { Duration, States, Pitch, Spectrum };

struct VoiceRecord {
  VoiceRecordKind kind;
  Bytes bytes;
  int line = 0;
};

// A tree node: a question (feature 0-86 with its value, yes and no subtrees) or a leaf naming a
// record.
struct VoiceTreeNode {
  int feature = -1;  // -1 for a leaf
  std::uint8_t value = 0;
  std::string record;
  int yes = -1, no = -1;  // node indexes
  int line = 0;
};

struct VoiceTree {
  std::vector<VoiceTreeNode> nodes;
  int root = 0;
};

struct VoiceBlock {
  std::uint8_t language = 0;
  std::uint16_t f0_reference = 0;
  std::uint16_t sample_rate = 16000;
  std::vector<std::string> order;  // record names as described
  std::map<std::string, VoiceRecord> records;
  std::map<std::string, VoiceTree> trees;  // "phone-duration", "state-duration", "pitch 0", ...
};

VoiceBlock ReadVoiceDescription(std::string_view text);

// The fields of a block (what follows its language list).
Bytes DurationFields(const VoiceBlock& block);
Bytes PitchFields(const VoiceBlock& block);
Bytes SpectrumFields(const VoiceBlock& block);

// A block listing the languages, and a stream of blocks.
Bytes LanguageBlock(const std::vector<std::uint16_t>& languages, const Bytes& fields);
Bytes ModelStream(const std::vector<Bytes>& blocks);

// The streams of the three models, one block per description. Two blocks of one language are refused.
Bytes WriteDurationModel(const std::vector<VoiceBlock>& blocks);
Bytes WritePitchModel(const std::vector<VoiceBlock>& blocks);
Bytes WriteSpectrumModel(const std::vector<VoiceBlock>& blocks);

// Manifest kinds: durationmodel / pitchmodel / spectrummodel FILE... (descriptions relative to the
// manifest), voicedata (the marker of a speaker with a voice).
Bytes WriteDurationModelEntry(const std::vector<std::string>& words, const std::filesystem::path& base);
Bytes WritePitchModelEntry(const std::vector<std::string>& words, const std::filesystem::path& base);
Bytes WriteSpectrumModelEntry(const std::vector<std::string>& words, const std::filesystem::path& base);
Bytes WriteVoiceDataEntry(const std::vector<std::string>& words, const std::filesystem::path& base);

}  // namespace karavel::speechres
