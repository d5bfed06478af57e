#pragma once
// Resource access of the engine: the paged read cache in front of each resource the host gives,
// the directory of the Resource.irf container, and the streams the modules read sub-resources
// through.
//
// Container format (numbers least significant byte first):
//   0   12       header, not interpreted
//   12  4        u32 entry count n
//   16  24 x n   entries: 16-byte identifier, u32 offset, u32 size
// The offset counts from the start of the container that holds the directory; a sub-resource may
// itself be a container of the same layout. Identifiers need not be unique.
//
// Every read is bounded: by the resource size the host gives, and for a stream by its end (a
// sub-resource's end is its directory entry's size, which must lie inside its container). A read
// outside the bounds yields zeros and marks the stream failed; callers check `failed` where
// outside data decides what they do next.
#include <cstddef>
#include <cstdint>

#include "karavel/speech/arena.h"
#include "karavel/speech/guid.h"

namespace karavel::speech {

// Copies n bytes at offset of the resource to the destination; false when they are not there.
using ResourceReadFn = bool (*)(void* context, void* destination, std::uint32_t offset, std::uint32_t n);
// Address of n bytes at offset, or null.
using ResourceMapFn = const std::uint8_t* (*)(void* context, std::uint32_t offset, std::uint32_t n);

// The cache's page table holds one tag per slot: the block number whose page the slot holds.
using PageTag = std::uint32_t;
inline constexpr PageTag kEmptyPage = 0xFFFFFFFF;  // no block of a 32-bit offset has this number

struct ResourceDescriptor {
  void* context = nullptr;
  ResourceReadFn read = nullptr;
  ResourceMapFn map = nullptr;
  std::uint32_t size = 0;              // 0 = no size given
  PageTag* page_table = nullptr;       // one tag per slot (page count + spare pages)
  std::uint8_t* page_buffer = nullptr; // one page per slot
  std::uint32_t page_size = 0;         // a power of two
  std::uint32_t page_count = 0;        // a power of two
  std::uint32_t spare_pages = 0;       // continuation of a run that starts near the table's end
};

// The directory's head: a file shorter than this is no container at all.
inline constexpr std::uint32_t kResourceDirectoryHead = 16;

// What the host gives: 1024 pages of 512 bytes and 8 spare pages.
inline constexpr std::uint32_t kHostPageSize = 512;
inline constexpr std::uint32_t kHostPageCount = 1024;
inline constexpr std::uint32_t kHostSparePages = 8;

struct ResourceCache {
  void* context = nullptr;
  std::uint32_t size = 0;
  ResourceReadFn read = nullptr;
  ResourceMapFn map = nullptr;
  PageTag* page_table = nullptr;
  std::uint8_t* page_buffer = nullptr;
  std::uint8_t page_shift = 0;
  std::uint8_t block_shift = 0;
  std::uint32_t offset_mask = 0;
  std::uint32_t slot_mask = 0;
  std::uint32_t page_size = 0;
  std::uint32_t slot_count = 0;
  bool mapped = false;
};

bool CheckResourceDescriptor(const ResourceDescriptor& descriptor);
void InitResourceCache(ResourceCache* cache, const ResourceDescriptor& descriptor);
// False (and the destination zero-filled) when the bytes lie beyond the resource or cannot be read.
bool CacheRead(ResourceCache* cache, void* destination, std::uint32_t offset, std::uint32_t n);
const std::uint8_t* CacheMap(ResourceCache* cache, std::uint32_t offset, std::uint32_t n);
void CacheUnmap(ResourceCache* cache);

inline constexpr std::uint32_t kNoEnd = 0xFFFFFFFF;

struct ResStream {
  ResourceCache* resource = nullptr;
  std::uint32_t base = 0;
  std::uint32_t end = kNoEnd;       // base + size, or kNoEnd when no size was given
  std::uint32_t position = 0;       // absolute offset in the resource
  std::uint8_t* temp = nullptr;     // temporary copy of the last map, if any
  std::uint32_t temp_size = 0;
  bool failed = false;              // a read or map went outside the stream
};

struct ResourceSet {
  ResStream* streams = nullptr;
  std::uint32_t count = 0;
};

enum class ResourceStatus { kFound, kMissing, kCorrupt };

ResourceSet* OpenResourceSet(TtsContext* context, ResourceCache* caches, std::uint32_t count);
void CloseResourceSet(TtsContext* context, ResourceSet* set);

// kFound when the stream holds a directory whose entries all lie inside it, else kCorrupt.
ResourceStatus CheckResourceDirectory(const ResStream* container);

// Every entry with the identifier in every stream of the set, in the order found; null when none
// matches. A directory that does not fit its container is skipped and reported as kCorrupt.
ResourceSet* SelectResourcesByGuid(TtsContext* context, const ResourceSet* set, const Guid& id,
                                   ResourceStatus* status = nullptr);
// A stream over the first entry with the identifier; null when none.
ResStream* OpenResourceByGuid(TtsContext* context, const ResourceSet* set, const Guid& id,
                              ResourceStatus* status = nullptr);

ResStream* OpenResStream(TtsContext* context, ResourceCache* resource, std::uint32_t offset, std::uint32_t size);
void InitResStream(ResStream* stream, ResourceCache* resource, std::uint32_t offset, std::uint32_t size);
void CloseResStream(TtsContext* context, ResStream* stream);

// Size of the stream's sub-resource (kNoEnd when none was given).
std::uint32_t ResStreamSize(const ResStream* stream);
// Seek and tell work in offsets inside the sub-resource (0 = its first byte), which is how the
// formats give their offsets. Seeking beyond the end marks the stream failed and leaves it where
// it was; seeking to the end itself is allowed.
bool SeekResStream(ResStream* stream, std::uint32_t offset);
std::uint32_t TellResStream(const ResStream* stream);

std::uint8_t ReadResU8(ResStream* stream);
std::uint16_t ReadResU16(ResStream* stream);
std::uint32_t ReadResU32(ResStream* stream);
bool ReadResBytes(ResStream* stream, void* destination, std::uint32_t n);
bool ReadResU16s(ResStream* stream, std::uint16_t* destination, std::uint32_t n);

// Address of the next n bytes (advancing the position), in the cache when they lie there, else in
// a temporary copy; null when they lie outside the stream or no temporary can be taken. Every map
// is followed by UnmapResBlock before the next map on the same stream.
const std::uint8_t* MapResBlock(TtsContext* context, ResStream* stream, std::uint32_t n);
// The same for n 16-bit units, which the caller reads as least significant byte first.
const std::uint8_t* MapResU16Block(TtsContext* context, ResStream* stream, std::uint32_t n);
void UnmapResBlock(TtsContext* context, ResStream* stream);

}  // namespace karavel::speech
