#pragma once
// The developer's trace of the transfer, and the comparison of two moments of a sentence that it
// (and the rule tests) rest on.
//
// With KARAVEL_TRACE set in the engine's environment, each sentence the transfer reads is written
// out: the words as the analysis and the parser gave them, then, under the name of each phase (and
// of each expression slot), every field of every word that the phase changed, then the Chinese.
// KARAVEL_TRACE names a file the trace is appended to, or is "-" for standard error. Unset, the
// transfer writes nothing and each checkpoint costs one test of a pointer.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "karavel/transfer/records.h"

namespace karavel::transfer {

inline constexpr const char* kTraceVariable = "KARAVEL_TRACE";

// How a line writes a Chinese (QX) text.
using TextNamer = std::string (*)(std::string_view qx);
// The QX text in UTF-8 ("?" where a character has no GB2312 code).
std::string QxForReading(std::string_view qx);
// A Shift-JIS text in UTF-8.
std::string JapaneseForReading(std::string_view sjis);

// Items of a relation list or agenda as "head<dependent:label", in list order.
std::vector<std::string> ListItems(const AgendaItem* list);

// One changed field: the node it belongs to (0 for the lists, the counter and the output) and the
// line that tells it: "5:active=0", "3:s13=不论", "3:s13@=4" (the slot's link), "w3:case=NI1",
// "3:translations=…", "relation+ 3<5:D1", "agenda- 7<2:OBJ1", "counter=2", "output=…".
struct FieldChange {
  int node;
  std::string line;
};

// Every field a phase may change, taken at one moment.
class SentenceImage {
 public:
  explicit SentenceImage(const JcSentence& s);
  ~SentenceImage();
  SentenceImage(const SentenceImage&) = delete;
  SentenceImage& operator=(const SentenceImage&) = delete;

  // The fields of s that differ from the image, in node order (record 0 included: nothing may
  // reach the sentinel), then the lists, the counter and the output.
  std::vector<FieldChange> ChangesIn(const JcSentence& s, TextNamer name) const;

 private:
  std::unique_ptr<JcSentence> copy_;
  std::vector<std::string> relations_;
  std::vector<std::string> agenda_;
  std::vector<std::string> translations_;  // per node, as written by the namer of the last call
};

// Writes the trace of one sentence from its construction (the sentence as the intake left it) to
// its end (the Chinese), when KARAVEL_TRACE asks for one; otherwise does nothing at all.
class SentenceTrace {
 public:
  explicit SentenceTrace(const JcSentence& s);
  ~SentenceTrace();
  SentenceTrace(const SentenceTrace&) = delete;
  SentenceTrace& operator=(const SentenceTrace&) = delete;

 private:
  const JcSentence& sentence_;
  bool started_ = false;
};

// Whether the sentence being transferred is traced.
bool TraceActive();
// Writes, under `step`, what changed since the last step; nothing when no trace is active.
void TraceStep(const JcSentence& s, std::string_view step);
// Runs one step of a phase, then traces it under `name`.
inline void RunTracedStep(JcSentence& s, std::string_view name, void (*step)(JcSentence&)) {
  step(s);
  TraceStep(s, name);
}

}  // namespace karavel::transfer
