// Stages of the Chinese front end whose code has not joined yet. Each leaves the chunk as the
// earlier stages made it, which gives readable speech from segmentation and sandhi alone: words
// keep their lexicon readings and category 0, and only the given breaks are set.
#include "karavel/speech/chinese_stages.h"

namespace karavel::speech {

void MatchWordPatterns(TtsContext*, FrontEndContext*, FrontEndWork*, std::size_t) {}

}  // namespace karavel::speech
