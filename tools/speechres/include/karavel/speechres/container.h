#pragma once
// Writes the container of the speech data file (Resource.irf): a 12-byte header, the entry count,
// 24-byte directory entries {identifier, offset, size} and the data of each entry. Offsets count
// from the start of the container that holds the directory; an entry may itself be a container.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "karavel/speech/guid.h"

namespace karavel::speechres {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kHeaderSize = 12;
inline constexpr std::size_t kEntrySize = 24;

class ContainerBuilder {
 public:
  // The header is free text; it is cut or padded with zeros to 12 bytes.
  void SetHeader(std::string_view header) { header_ = std::string(header); }
  // Identifiers need not be unique; entries keep their order.
  void Add(const speech::Guid& id, Bytes data) { entries_.push_back({id, std::move(data)}); }
  Bytes Build() const;

 private:
  struct Entry {
    speech::Guid id;
    Bytes data;
  };
  std::string header_ = "KARAVEL IRF";
  std::vector<Entry> entries_;
};

// A fault in a manifest or in what it names, with the manifest line it comes from.
class ManifestError : public std::runtime_error {
 public:
  explicit ManifestError(const std::string& message) : std::runtime_error(message) {}
};

// UTF-8 text in code page 936. Throws ManifestError when the text is not UTF-8 or holds a
// character the code page lacks.
std::string Utf8ToGbk(std::string_view utf8);

// Writes a generated file unless it already holds the text (so its dependants do not rebuild).
// Throws ManifestError when it cannot be written.
void WriteIfChanged(const std::filesystem::path& path, const std::string& text);

// Turns the words after "entry {id} <kind>" into the bytes of a sub-resource. `base` is the folder
// of the manifest, against which file names are resolved. Throws ManifestError on bad input.
using SubResourceWriter =
    std::function<Bytes(const std::vector<std::string>& words, const std::filesystem::path& base)>;

struct WriterKind {
  std::string_view name;
  SubResourceWriter write;
};
// Every kind of sub-resource a manifest can name (see writers.cpp).
const std::vector<WriterKind>& SubResourceWriters();

// Builds a container from a manifest:
//   # comment
//   header "text"                       (optional, at most 12 bytes)
//   entry {GUID} bytes 01 02 ff         (hex bytes)
//   entry {GUID} text "..."             (the UTF-8 bytes; escapes \" \\ \n \t \xHH)
//   entry {GUID} gbk "..."              (UTF-8 text written in code page 936)
//   entry {GUID} file name.bin          (a file's bytes, relative to the manifest's folder)
//   entry {GUID} zeros 100
//   entry {GUID} lexicon <Unihan readings> <word list>   (the Chinese lexicon)
//   entry {GUID} worddict <dictionary words>            (the Chinese word dictionary)
//   entry {GUID} container              (nested container; its lines follow, up to "end")
//   end
// Throws ManifestError with the line number on a fault. "${NAME}" in a word is replaced by the
// variable's value (paths of the build, given on speechres's command line as NAME=value).
Bytes BuildContainer(std::string_view manifest, const std::filesystem::path& base,
                     const std::map<std::string, std::string>& variables = {});

// Splits a manifest line into words; a double-quoted word keeps its blanks and escapes are decoded.
std::vector<std::string> SplitManifestLine(std::string_view line);

}  // namespace karavel::speechres
