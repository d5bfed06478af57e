#pragma once
// Named file mappings and named mutexes, shared by the programs of one device.
//
// As on the device, a named object exists while any handle to it is open (a view counts as a
// handle): creating one that exists opens it and says so, and once the last handle is closed the
// object is gone, so the next creation starts afresh (a mapping zero-filled). A program that dies
// closes its handles with it, so a crashed holder never keeps an object alive. Each object is a file
// under the device's run/ folder held with advisory locks; names compare exactly (with case).
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace karavel::platform {

namespace internal {
class NamedHold;
class MutexOwnership;
}

// A mapped view: the mapping's bytes, shared with every other view of it.
class MappedView {
 public:
  MappedView() = default;
  ~MappedView();
  MappedView(MappedView&& other) noexcept;
  MappedView& operator=(MappedView&& other) noexcept;
  MappedView(const MappedView&) = delete;
  MappedView& operator=(const MappedView&) = delete;

  explicit operator bool() const { return data_ != nullptr; }
  void* data() const { return data_; }
  std::size_t size() const { return size_; }
  void Unmap();

 private:
  friend class FileMapping;
  void* data_ = nullptr;
  std::size_t size_ = 0;
  std::unique_ptr<internal::NamedHold> hold_;
};

class FileMapping {
 public:
  FileMapping();
  ~FileMapping();
  FileMapping(FileMapping&&) noexcept;
  FileMapping& operator=(FileMapping&&) noexcept;

  // Creates the mapping with `size` bytes, or opens the existing one (keeping its size);
  // *alreadyExisted tells which. nullopt on a bad name or size, or when run/ cannot be used.
  static std::optional<FileMapping> Create(std::u16string_view name, std::size_t size, bool* alreadyExisted = nullptr);
  // Opens an existing mapping; nullopt when there is none.
  static std::optional<FileMapping> Open(std::u16string_view name);

  std::size_t Size() const { return size_; }
  // A view of the whole mapping; an empty view on failure.
  MappedView MapView(bool writable) const;
  void Close();

 private:
  static std::optional<FileMapping> Acquire(std::u16string_view name, bool create, std::size_t size, bool* alreadyExisted);
  std::unique_ptr<internal::NamedHold> hold_;
  std::size_t size_ = 0;
  std::u16string name_;
};

// For tests: makes this program's creations and openings of the named mapping fail
// (MappingFault::Create), or its views of it (MappingFault::View), as on a device short of memory.
// MappingFault::None takes the fault away.
enum class MappingFault { None, Create, View };
void SetMappingFault(std::u16string_view name, MappingFault fault);

class NamedMutex {
 public:
  NamedMutex();
  ~NamedMutex();
  NamedMutex(NamedMutex&&) noexcept;
  NamedMutex& operator=(NamedMutex&&) noexcept;

  // Creates the mutex or opens the existing one (*alreadyExisted tells); with initialOwner the
  // caller also tries to take it at once.
  static std::optional<NamedMutex> Create(std::u16string_view name, bool initialOwner = false,
                                          bool* alreadyExisted = nullptr);
  static std::optional<NamedMutex> Open(std::u16string_view name);

  // Ownership belongs to a thread, as on the device: the owning thread may take it again through
  // any handle (counted), and other threads, of this program or another, wait for it.
  // Takes ownership within timeoutMs; false when not taken. A thread or program that ends while
  // owning it abandons it, and the next wait takes it.
  bool Wait(int timeoutMs);
  // Gives one ownership back; false when the calling thread does not own it.
  bool Release();
  // Closes the handle. Ownership stays with the thread while the program has other handles to
  // the mutex; the program's last handle gives it up.
  void Close();

 private:
  static std::optional<NamedMutex> Acquire(std::u16string_view name, bool create, bool* alreadyExisted);
  std::shared_ptr<internal::MutexOwnership> ownership_;
  std::unique_ptr<internal::NamedHold> hold_;
};

}  // namespace karavel::platform
