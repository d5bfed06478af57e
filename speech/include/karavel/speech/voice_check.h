#pragma once
// Whether speech data can read Mandarin aloud, judged by its structure before any of its tables is
// used: a damaged file is then refused with a message instead of being read as silence or noise.
#include <string_view>

namespace karavel::speech {

// True when the image is a container whose directory lies inside it and the first speaker of the
// speaker table that it holds (the one the engine reads with) has its own directory inside its
// entry and a Mandarin voice: duration, pitch and spectrum blocks that lie inside their models,
// each tree and record area inside its block, every question of each tree leading inside the tree
// and every leaf's record inside the record area.
bool SpeechDataHoldsAVoice(std::string_view image);

}  // namespace karavel::speech
