/*
 * Decides whether a block of speech data in memory holds a voice that the engine can read with.
 * The image is wrapped as a resource and opened in a small private arena. The first speaker of the
 * table found in it is then opened through the real back end and its Mandarin voice data checked.
 * Everything opened on the way is closed again before the answer is returned.
 */
#include "karavel/speech/voice_check.h"

#include <cstring>
#include <vector>

#include "karavel/speech/arena.h"
#include "karavel/speech/back_end.h"
#include "karavel/speech/params.h"
#include "karavel/speech/resource.h"
#include "karavel/speech/synthesis.h"

namespace karavel::speech {
namespace {

// Room for the check's few streams and sets.
constexpr std::size_t kCheckWorkArea = 64 * 1024;

bool ReadImageBytes(void* context, void* destination, std::uint32_t offset, std::uint32_t n) {
  const auto& image = *static_cast<const std::string_view*>(context);
  // The sum is taken in 64 bits: offset 0xFFFFFFFF with 2 bytes would wrap to 1 in 32 bits and
  // pass.
  if (std::uint64_t{offset} + n > image.size()) return false;
  std::memcpy(destination, image.data() + offset, n);
  return true;
}

// The speaker's own directories lie inside their entries, and its Mandarin voice is sound.
bool SpeakerSound(TtsContext* ctx, const ResourceSet* resources, const ResourceSet* voice, const Guid& speaker) {
  for (std::uint32_t i = 0; i < voice->count; ++i) {
    if (CheckResourceDirectory(&voice->streams[i]) != ResourceStatus::kFound) return false;
  }
  BackEndContext backEnd;
  OpenBackEnd(ctx, &backEnd, resources, speaker, nullptr, nullptr, nullptr, nullptr);
  SelectedVoice selected;
  // The order matters: the voice is selected only once the spectrum is there, and the trees are
  // checked only on a selected voice.
  const bool sound = backEnd.spectrum != nullptr && SelectVoiceData(&backEnd, &selected, kMandarinLanguage) == 0 &&
                     VoiceTreesSound(&backEnd, selected);
  CloseBackEnd(ctx, &backEnd);
  return sound;
}

// The first speaker of the table that the resources hold is the one the engine reads with.
bool HoldsAVoice(TtsContext* ctx, const ResourceSet* resources) {
  for (const SpeakerEntry& speaker : kSpeakerTable) {
    ResourceStatus status = ResourceStatus::kMissing;
    ResourceSet* voice = SelectResourcesByGuid(ctx, resources, speaker.id, &status);
    // A corrupt entry ends the search, while a missing one lets the next speaker be tried.
    if (status == ResourceStatus::kCorrupt) {
      if (voice) CloseResourceSet(ctx, voice);
      return false;
    }
    if (!voice) continue;
    const bool sound = SpeakerSound(ctx, resources, voice, speaker.id);
    CloseResourceSet(ctx, voice);
    return sound;
  }
  return false;
}

}  // namespace

bool SpeechDataHoldsAVoice(std::string_view image) {
  // The descriptor holds the size in 32 bits, so a larger image would be cut short by the cast
  // below.
  if (image.size() < kResourceDirectoryHead || image.size() > 0xFFFFFFFFu) return false;
  // Elements of 64 bits give the arena aligned memory.
  std::vector<std::uint64_t> work(kCheckWorkArea / sizeof(std::uint64_t));
  TtsContext* ctx = nullptr;
  if (!ArenaInit(&ctx, work.data(), kCheckWorkArea)) return false;
  ResourceDescriptor descriptor;
  // Points at this function's own parameter, so the resources must not outlive the call.
  descriptor.context = &image;
  descriptor.read = ReadImageBytes;
  descriptor.size = static_cast<std::uint32_t>(image.size());
  ResourceCache cache;
  InitResourceCache(&cache, descriptor);
  ResourceSet* resources = OpenResourceSet(ctx, &cache, 1);
  const bool sound = resources && CheckResourceDirectory(&resources->streams[0]) == ResourceStatus::kFound &&
                     HoldsAVoice(ctx, resources);
  if (resources) CloseResourceSet(ctx, resources);
  ArenaRelease(ctx);
  return sound;
}

}  // namespace karavel::speech
