/*
 * Reads binary resources through a page cache, lays bounded little-endian streams over them and
 * finds directory entries by GUID. A stream passes its absolute position to the cache, which
 * serves a run from its page slots when it fits and otherwise goes to the descriptor's callback.
 * Failed reads deliver zeros and set the stream's failed flag, which stays set until a caller
 * clears it, so several fields can be read before one check. Mapped blocks have to be given back
 * with UnmapResBlock; while a cached page is mapped, reads go past the slots so that the pointer
 * keeps its contents.
 */
#include "karavel/speech/resource.h"

#include <bit>
#include <cstring>

namespace karavel::speech {
namespace {

constexpr std::uint32_t kDirectoryCountAt = 12;
constexpr std::uint32_t kDirectoryEntriesAt = kResourceDirectoryHead;
constexpr std::uint32_t kDirectoryEntrySize = 24;

// v & (v - 1) clears the lowest set bit: 8 & 7 is 0, while 12 & 11 leaves 8.
bool IsPowerOfTwo(std::uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// True when [offset, offset + n) lies inside the resource (always, when no size was given).
bool InsideResource(const ResourceCache* cache, std::uint32_t offset, std::uint32_t n) {
  // Size 0 means unknown, so only the 32-bit offset range limits the run. The sum is taken in 64
  // bits because a wrapped one would look small and pass.
  if (cache->size == 0) return static_cast<std::uint64_t>(offset) + n <= 0x100000000ull;
  return static_cast<std::uint64_t>(offset) + n <= cache->size;
}

// Fills one slot with the page at `offset`; the part beyond the resource's end stays zero. A read
// that fails leaves a zeroed page and false: zeros must never pass for data (a descriptor without
// a size would otherwise read on past its end for ever).
bool FillPage(ResourceCache* cache, std::uint32_t slot, std::uint64_t offset) {
  std::uint8_t* page = cache->page_buffer + static_cast<std::size_t>(slot) * cache->page_size;
  std::uint64_t available = cache->page_size;
  // With size 1000 and pages of 256, the page at 768 has 232 bytes to read and 24 to clear. A page
  // wholly past the end is cleared without a read and counts as filled.
  if (cache->size != 0) available = offset >= cache->size ? 0 : std::min<std::uint64_t>(available, cache->size - offset);
  // Keeps a page that starts at or beyond 4 GiB from being read at an offset cut down to 32 bits.
  if (offset + available > 0x100000000ull) available = 0;
  if (available < cache->page_size) std::memset(page + available, 0, cache->page_size - available);
  if (available && !cache->read(cache->context, page, static_cast<std::uint32_t>(offset),
                                static_cast<std::uint32_t>(available))) {
    std::memset(page, 0, available);
    return false;
  }
  return true;
}

// The slots that would serve [offset, offset + n), or false when the run does not fit the table.
bool CachedRun(const ResourceCache* cache, std::uint32_t offset, std::uint32_t n, std::uint32_t* first,
               std::uint32_t* pages) {
  // While a page is mapped the slots are out of use, since refilling one could change the bytes
  // behind the pointer handed out.
  if (!cache->page_table || cache->mapped || n == 0) return false;
  *first = (offset >> cache->page_shift) & cache->slot_mask;
  // Rounds up to whole pages, counting from the start of the first one: with pages of 256, offset
  // 250 and n 10 give 255 + 250 + 10 = 515, so 2 pages.
  const std::uint64_t span = std::uint64_t{cache->page_size} - 1 + (offset & cache->offset_mask) + n;
  *pages = static_cast<std::uint32_t>(span >> cache->page_shift);
  // A run does not wrap round to slot 0, because it must be contiguous in the page buffer. Spare
  // slots after the regular ones take the overhang: with 8 pages and 1 spare, a run of 2 from slot
  // 7 uses slots 7 and 8.
  return std::uint64_t{*first} + *pages <= cache->slot_count;
}

// False when a page could not be read; that slot is left empty, so the next read tries again.
bool MakePagesPresent(ResourceCache* cache, std::uint32_t offset, std::uint32_t first, std::uint32_t pages) {
  // The tag is the number of the block of page_size x page_count bytes in which the run starts.
  // With 8 pages of 256, offset 8000 has tag 3 and slot 7, whose page starts at 3 x 2048 + 7 x 256
  // = 7936. A spare slot is tagged with the run's block too, although its page belongs to the next
  // one.
  const PageTag tag = offset >> cache->block_shift;
  for (std::uint32_t slot = first; slot < first + pages; ++slot) {
    if (cache->page_table[slot] == tag) continue;
    if (!FillPage(cache, slot, (std::uint64_t{tag} << cache->block_shift) + (std::uint64_t{slot} << cache->page_shift))) {
      // FillPage has already overwritten the slot's former page, so the old tag must go, or it
      // would vouch for zeros.
      cache->page_table[slot] = kEmptyPage;
      return false;
    }
    cache->page_table[slot] = tag;
  }
  return true;
}

// The pages must be present already. Neighbouring slots are adjacent in memory, so one pointer
// serves the whole run.
std::uint8_t* SlotAddress(ResourceCache* cache, std::uint32_t slot, std::uint32_t offset) {
  return cache->page_buffer + static_cast<std::size_t>(slot) * cache->page_size + (offset & cache->offset_mask);
}

// True when n bytes from the stream's position lie inside it; marks it failed otherwise.
bool StreamHas(ResStream* stream, std::uint32_t n) {
  const std::uint64_t end = std::uint64_t{stream->position} + n;
  // A run may end exactly at the stream's end. On failure the position stays where it was.
  if (stream->position >= stream->base && end <= stream->end && end <= 0x100000000ull) return true;
  stream->failed = true;
  return false;
}

bool ReadInto(ResStream* stream, void* destination, std::uint32_t n) {
  if (!StreamHas(stream, n)) {
    std::memset(destination, 0, n);
    return false;
  }
  const bool ok = CacheRead(stream->resource, destination, stream->position, n);
  if (!ok) stream->failed = true;
  // The position moves on even when the cache could not deliver, unlike after a failed range
  // check, which leaves it alone.
  stream->position += n;
  return ok;
}

struct DirectoryEntry {
  Guid id;
  std::uint32_t offset;
  std::uint32_t size;
};

// Reads field by field, 4 + 2 + 2 + 8 + 4 + 4 = 24 bytes, so the stored layout does not depend on
// the struct's padding or the host's byte order. The caller checks the walker's failed flag once
// afterwards.
DirectoryEntry ReadDirectoryEntry(ResStream* stream) {
  DirectoryEntry e;
  e.id.data1 = ReadResU32(stream);
  e.id.data2 = ReadResU16(stream);
  e.id.data3 = ReadResU16(stream);
  ReadResBytes(stream, e.id.data4.data(), 8);
  e.offset = ReadResU32(stream);
  e.size = ReadResU32(stream);
  return e;
}

// Calls visit(resource, absolute offset, size) for every entry that `wanted` accepts in one
// stream's directory, while visit returns true. Returns false when the directory does not fit the
// stream or an accepted entry lies outside it.
template <class Wanted, class Visit>
bool WalkEntries(const ResStream& container, Wanted&& wanted, Visit&& visit) {
  // A separate walker leaves the container's own position and failed flag untouched.
  ResStream walker{};
  walker.resource = container.resource;
  walker.base = container.base;
  walker.end = container.end;
  walker.position = container.base + kDirectoryCountAt;
  const std::uint32_t count = ReadResU32(&walker);
  const std::uint64_t size = container.end == kNoEnd ? container.resource->size : container.end - container.base;
  if (walker.failed) return false;
  // The count comes from the data, so it is checked before the loop relies on it: 3 entries need
  // 72 bytes after the head. The product is taken in 64 bits so that a huge count cannot wrap.
  if (size != 0 && kDirectoryEntriesAt + std::uint64_t{count} * kDirectoryEntrySize > size) return false;
  if (size == 0 && count > (0xFFFFFFFFu - kDirectoryEntriesAt) / kDirectoryEntrySize) return false;
  bool sound = true;
  for (std::uint32_t i = 0; i < count; ++i) {
    const DirectoryEntry e = ReadDirectoryEntry(&walker);
    if (walker.failed) return false;
    if (!wanted(e.id)) continue;
    // The entry's data must lie inside the container that lists it.
    const std::uint64_t start = std::uint64_t{container.base} + e.offset;
    if ((size != 0 && std::uint64_t{e.offset} + e.size > size) || start + e.size > 0xFFFFFFFFull) {
      // A bad entry spoils the result but does not end the walk, so good entries after it are
      // still visited.
      sound = false;
      continue;
    }
    if (!visit(container.resource, static_cast<std::uint32_t>(start), e.size)) break;
  }
  return sound;
}

// Entries with another id are skipped before their bounds are checked, so a bad one among them
// does not make this walk report corruption.
template <class Visit>
bool WalkDirectory(const ResStream& container, const Guid& id, Visit&& visit) {
  return WalkEntries(container, [&](const Guid& entry) { return entry == id; }, visit);
}

// A match outranks corruption: a damaged entry elsewhere does not hide a resource that was found.
// status may be null.
void Report(ResourceStatus* status, bool found, bool corrupt) {
  if (status) *status = found ? ResourceStatus::kFound : corrupt ? ResourceStatus::kCorrupt : ResourceStatus::kMissing;
}

}  // namespace

// Table and buffer come together or not at all; with neither, reads are uncached. Sizes must be
// powers of two because InitResourceCache turns them into shifts and masks, and the 2 GiB limit
// keeps block_shift at 31 or less, within what a 32-bit shift allows.
bool CheckResourceDescriptor(const ResourceDescriptor& d) {
  if (!d.read) return false;
  if (!d.page_table && !d.page_buffer) return true;
  if (!d.page_table || !d.page_buffer) return false;
  return IsPowerOfTwo(d.page_size) && IsPowerOfTwo(d.page_count) &&
         std::uint64_t{d.page_size} * d.page_count <= 0x80000000ull;
}

// Expects a descriptor that CheckResourceDescriptor accepts. Pages of 256 and a count of 8 give
// page_shift 8, block_shift 11, offset_mask 255 and slot_mask 7. Table and buffer must have room
// for the spare pages as well, since the tags of spare slots are reset here too.
void InitResourceCache(ResourceCache* cache, const ResourceDescriptor& d) {
  *cache = ResourceCache{};
  cache->context = d.context;
  cache->size = d.size;
  cache->read = d.read;
  cache->map = d.map;
  if (!d.page_table) return;
  cache->page_table = d.page_table;
  cache->page_buffer = d.page_buffer;
  cache->page_shift = static_cast<std::uint8_t>(std::countr_zero(d.page_size));
  cache->block_shift = static_cast<std::uint8_t>(cache->page_shift + std::countr_zero(d.page_count));
  cache->offset_mask = d.page_size - 1;
  cache->slot_mask = d.page_count - 1;
  cache->page_size = d.page_size;
  cache->slot_count = d.page_count + d.spare_pages;
  for (std::uint32_t i = 0; i < cache->slot_count; ++i) cache->page_table[i] = kEmptyPage;
}

bool CacheRead(ResourceCache* cache, void* destination, std::uint32_t offset, std::uint32_t n) {
  if (n == 0) return true;
  if (!InsideResource(cache, offset, n)) {
    std::memset(destination, 0, n);
    return false;
  }
  std::uint32_t first = 0, pages = 0;
  if (CachedRun(cache, offset, n, &first, &pages)) {
    if (!MakePagesPresent(cache, offset, first, pages)) {
      std::memset(destination, 0, n);
      return false;
    }
    std::memcpy(destination, SlotAddress(cache, first, offset), n);
    return true;
  }
  // Reached without a page table, for runs too long for the slots and while a page is mapped. The
  // slots are neither used nor changed.
  if (cache->read(cache->context, destination, offset, n)) return true;
  std::memset(destination, 0, n);
  return false;
}

const std::uint8_t* CacheMap(ResourceCache* cache, std::uint32_t offset, std::uint32_t n) {
  if (!InsideResource(cache, offset, n)) return nullptr;
  std::uint32_t first = 0, pages = 0;
  if (CachedRun(cache, offset, n, &first, &pages)) {
    if (!MakePagesPresent(cache, offset, first, pages)) return nullptr;
    // From here until CacheUnmap, CachedRun refuses the slots, so a further map request goes to
    // the map callback or gets null.
    cache->mapped = true;
    return SlotAddress(cache, first, offset);
  }
  return cache->map ? cache->map(cache->context, offset, n) : nullptr;
}

void CacheUnmap(ResourceCache* cache) { cache->mapped = false; }

// Makes one stream per cache, each covering its whole resource. The streams point into the caches
// array, which therefore has to outlive the set.
ResourceSet* OpenResourceSet(TtsContext* context, ResourceCache* caches, std::uint32_t count) {
  TtsArena* arena = context->arena;
  auto* set = ArenaNew<ResourceSet>(arena);
  if (!set) return nullptr;
  set->streams = static_cast<ResStream*>(ArenaAlloc(arena, sizeof(ResStream) * count));
  if (!set->streams && count) {
    ArenaDelete(arena, set);
    return nullptr;
  }
  set->count = count;
  for (std::uint32_t i = 0; i < count; ++i) {
    InitResStream(new (&set->streams[i]) ResStream, &caches[i], 0, caches[i].size);
  }
  return set;
}

// Blocks still mapped through the set's streams are not released here, so they have to be unmapped
// first.
void CloseResourceSet(TtsContext* context, ResourceSet* set) {
  if (!set) return;
  ArenaFree(context->arena, set->streams, sizeof(ResStream) * set->count);
  ArenaDelete(context->arena, set);
}

// Accepting every id makes the walk check the bounds of each entry; the visitor itself does
// nothing.
ResourceStatus CheckResourceDirectory(const ResStream* container) {
  const bool sound = WalkEntries(
      *container, [](const Guid&) { return true; }, [](ResourceCache*, std::uint32_t, std::uint32_t) { return true; });
  return sound ? ResourceStatus::kFound : ResourceStatus::kCorrupt;
}

ResourceSet* SelectResourcesByGuid(TtsContext* context, const ResourceSet* set, const Guid& id,
                                   ResourceStatus* status) {
  // First count the matches, then take the set in one block and fill it.
  std::uint32_t matches = 0;
  bool corrupt = false;
  for (std::uint32_t i = 0; i < set->count; ++i) {
    // The |= evaluates its right side even when corrupt is already true, so the remaining
    // containers are still counted.
    corrupt |= !WalkDirectory(set->streams[i], id, [&](ResourceCache*, std::uint32_t, std::uint32_t) {
      ++matches;
      return true;
    });
  }
  // The status is set before memory is taken: null together with kFound means that the arena ran
  // out.
  Report(status, matches != 0, corrupt);
  if (matches == 0) return nullptr;
  TtsArena* arena = context->arena;
  auto* result = ArenaNew<ResourceSet>(arena);
  if (!result) return nullptr;
  result->streams = static_cast<ResStream*>(ArenaAlloc(arena, sizeof(ResStream) * matches));
  if (!result->streams) {
    ArenaDelete(arena, result);
    return nullptr;
  }
  for (std::uint32_t i = 0; i < set->count; ++i) {
    WalkDirectory(set->streams[i], id, [&](ResourceCache* resource, std::uint32_t offset, std::uint32_t size) {
      InitResStream(new (&result->streams[result->count++]) ResStream, resource, offset, size);
      return true;
    });
  }
  return result;
}

ResStream* OpenResourceByGuid(TtsContext* context, const ResourceSet* set, const Guid& id, ResourceStatus* status) {
  bool corrupt = false;
  ResourceCache* found = nullptr;
  std::uint32_t found_offset = 0, found_size = 0;
  for (std::uint32_t i = 0; i < set->count && !found; ++i) {
    corrupt |= !WalkDirectory(set->streams[i], id, [&](ResourceCache* resource, std::uint32_t offset, std::uint32_t size) {
      found = resource;
      found_offset = offset;
      found_size = size;
      // Ends the walk at the first match, and found ends the outer loop, so the order of the
      // containers decides between duplicates.
      return false;
    });
  }
  Report(status, found != nullptr, corrupt);
  return found ? OpenResStream(context, found, found_offset, found_size) : nullptr;
}

ResStream* OpenResStream(TtsContext* context, ResourceCache* resource, std::uint32_t offset, std::uint32_t size) {
  auto* stream = ArenaNew<ResStream>(context->arena);
  if (stream) InitResStream(stream, resource, offset, size);
  return stream;
}

void InitResStream(ResStream* stream, ResourceCache* resource, std::uint32_t offset, std::uint32_t size) {
  *stream = ResStream{};
  stream->resource = resource;
  stream->base = offset;
  stream->position = offset;
  const std::uint64_t end = std::uint64_t{offset} + size;
  // The end is absolute: offset 100 and size 50 give 150. Only an unknown size in an unsized
  // resource leaves the stream open; size 0 in a sized one makes it empty. Other ends stay below
  // kNoEnd so that they are not taken for the marker.
  stream->end = size == 0 && resource->size == 0 ? kNoEnd
                : end >= kNoEnd                  ? kNoEnd - 1
                                                 : static_cast<std::uint32_t>(end);
}

void CloseResStream(TtsContext* context, ResStream* stream) {
  if (!stream) return;
  // Only a temporary copy is given back here. A block mapped in the cache must be unmapped
  // beforehand, or the cache keeps going past its slots.
  if (stream->temp) UnmapResBlock(context, stream);
  ArenaDelete(context->arena, stream);
}

std::uint32_t ResStreamSize(const ResStream* stream) {
  return stream->end == kNoEnd ? kNoEnd : stream->end - stream->base;
}

// The offset counts from the stream's base, and seeking exactly to the end is allowed. Success
// does not clear an earlier failed flag, and failure keeps the old position.
bool SeekResStream(ResStream* stream, std::uint32_t offset) {
  const std::uint64_t target = std::uint64_t{stream->base} + offset;
  if (target > stream->end) {
    stream->failed = true;
    return false;
  }
  stream->position = static_cast<std::uint32_t>(target);
  return true;
}

std::uint32_t TellResStream(const ResStream* stream) { return stream->position - stream->base; }

std::uint8_t ReadResU8(ResStream* stream) {
  std::uint8_t b = 0;
  ReadInto(stream, &b, 1);
  return b;
}

std::uint16_t ReadResU16(ResStream* stream) {
  std::uint8_t b[2];
  ReadInto(stream, b, 2);
  return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

std::uint32_t ReadResU32(ResStream* stream) {
  std::uint8_t b[4];
  ReadInto(stream, b, 4);
  // The top byte is widened to unsigned before the shift, as 0x80 << 24 does not fit a signed int.
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

bool ReadResBytes(ResStream* stream, void* destination, std::uint32_t n) { return ReadInto(stream, destination, n); }

bool ReadResU16s(ResStream* stream, std::uint16_t* destination, std::uint32_t n) {
  // Larger counts would overflow 2 * n. In this case the destination is left untouched, whereas a
  // failed read fills it with zeros.
  if (n > 0x7FFFFFFF) {
    stream->failed = true;
    return false;
  }
  auto* bytes = reinterpret_cast<std::uint8_t*>(destination);
  const bool ok = ReadInto(stream, bytes, 2 * n);
  // Converts in place: each unit is built from its own two bytes before it is stored over them, so
  // later units are still intact.
  for (std::uint32_t i = 0; i < n; ++i) destination[i] = static_cast<std::uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return ok;
}

// Tries to hand out memory directly and falls back to a temporary copy. Null means out of range,
// with failed set, or out of memory, without it. A failed read still returns a pointer, to zeros,
// so failed has to be checked too. The stream remembers one copy, so a block must be unmapped
// before the next is mapped.
const std::uint8_t* MapResBlock(TtsContext* context, ResStream* stream, std::uint32_t n) {
  if (!StreamHas(stream, n)) return nullptr;
  const std::uint8_t* mapped = CacheMap(stream->resource, stream->position, n);
  if (!mapped) {
    auto* copy = static_cast<std::uint8_t*>(ArenaAllocTemp(context->arena, n));
    if (!copy) return nullptr;
    stream->temp = copy;
    stream->temp_size = n;
    if (!CacheRead(stream->resource, copy, stream->position, n)) stream->failed = true;
    mapped = copy;
  }
  stream->position += n;
  return mapped;
}

const std::uint8_t* MapResU16Block(TtsContext* context, ResStream* stream, std::uint32_t n) {
  if (n > 0x7FFFFFFF) {
    stream->failed = true;
    return nullptr;
  }
  // The test uses the absolute position, not the one within the stream. The units keep their
  // stored byte order on both paths; there is no conversion as in ReadResU16s.
  if ((stream->position & 1) == 0) return MapResBlock(context, stream, 2 * n);
  // At an odd position the units are copied, so that they start on an even address.
  if (!StreamHas(stream, 2 * n)) return nullptr;
  auto* copy = static_cast<std::uint8_t*>(ArenaAllocTemp(context->arena, 2 * n));
  if (!copy) return nullptr;
  stream->temp = copy;
  stream->temp_size = 2 * n;
  if (!CacheRead(stream->resource, copy, stream->position, 2 * n)) stream->failed = true;
  stream->position += 2 * n;
  return copy;
}

void UnmapResBlock(TtsContext* context, ResStream* stream) {
  // The temp pointer tells which way the block was obtained; clearing it keeps CloseResStream from
  // freeing the copy again.
  if (stream->temp) {
    ArenaFreeTemp(context->arena, stream->temp, stream->temp_size);
    stream->temp = nullptr;
    stream->temp_size = 0;
  } else {
    CacheUnmap(stream->resource);
  }
}

}  // namespace karavel::speech
