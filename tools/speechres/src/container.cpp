/*
 * Turns a line-based text manifest into a binary container whose entries can themselves be
 * containers. BuildContainer takes the manifest line by line: each line is split into words,
 * variables are filled in, and ParseLine applies the result to a stack of open builders. Entry
 * data comes from the writer registered for the entry's kind. An "end" line serializes the
 * innermost builder and adds the bytes to its parent, so the last builder left yields the whole
 * file. Helpers throw ManifestError without a position, and BuildContainer prefixes the line
 * number.
 */
#include "karavel/speechres/container.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace karavel::speechres {
namespace {

// Writes the lowest byte first whatever the host's byte order: 0x01020304 is stored as 04 03 02
// 01. The caller must have sized the buffer already.
void PutU32(Bytes& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Adding 3 and clearing the low two bits rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
std::size_t AlignUp4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes one escape behind a backslash at line[i]; returns the index after it.
std::size_t DecodeEscape(std::string_view line, std::size_t i, std::string& out) {
  if (i >= line.size()) throw ManifestError("backslash at the end of the line");
  const char c = line[i];
  switch (c) {
    case 'n': out += '\n'; return i + 1;
    case 't': out += '\t'; return i + 1;
    case '"': case '\\': out += c; return i + 1;
    case 'x': {
      // A digit past the end of the line counts as invalid, so a cut-off escape throws instead of
      // reading out of range. For \x41, 4 * 16 + 1 gives 65.
      const int hi = i + 1 < line.size() ? HexDigit(line[i + 1]) : -1;
      const int lo = i + 2 < line.size() ? HexDigit(line[i + 2]) : -1;
      if (hi < 0 || lo < 0) throw ManifestError("\\x needs two hex digits");
      out += static_cast<char>(hi * 16 + lo);
      return i + 3;
    }
    default: throw ManifestError(std::string("unknown escape \\") + c);
  }
}

// One open container. The bottom frame is the outermost container, whose id and line are never
// read.
struct Frame {
  ContainerBuilder builder;
  speech::Guid id;  // the entry this nested container becomes
  int line = 0;     // where it was opened
};

speech::Guid ParseId(const std::string& word) {
  const auto id = speech::ParseGuid(word);
  if (!id) throw ManifestError("not an identifier: " + word);
  return *id;
}

Bytes WriteEntry(const std::vector<std::string>& words, const std::filesystem::path& base) {
  const std::string& kind = words[2];
  // Needs at least three words, which ParseLine checks before calling.
  const std::vector<std::string> rest(words.begin() + 3, words.end());
  for (const auto& writer : SubResourceWriters()) {
    if (writer.name == kind) return writer.write(rest, base);
  }
  throw ManifestError("unknown kind of entry: " + kind);
}

void ParseLine(const std::vector<std::string>& words, std::vector<Frame>& stack, const std::filesystem::path& base,
               int number) {
  const std::string& verb = words[0];
  if (verb == "header") {
    if (words.size() != 2 || words[1].size() > kHeaderSize) {
      throw ManifestError("header takes one text of at most 12 bytes");
    }
    stack.back().builder.SetHeader(words[1]);
  } else if (verb == "entry") {
    if (words.size() < 3) throw ManifestError("entry needs an identifier and a kind");
    const speech::Guid id = ParseId(words[1]);
    if (words[2] == "container") {
      if (words.size() != 3) throw ManifestError("container takes nothing more on its line");
      // Later header and entry lines apply to this new frame until its "end" is reached.
      stack.push_back(Frame{ContainerBuilder{}, id, number});
    } else {
      stack.back().builder.Add(id, WriteEntry(words, base));
    }
  } else if (verb == "end") {
    // Refusing to close the bottom frame keeps stack.back() valid for every later line.
    if (stack.size() < 2 || words.size() != 1) throw ManifestError("end without a container");
    // The frame must be moved out before the pop destroys it; after the pop, back() is the parent.
    Frame done = std::move(stack.back());
    stack.pop_back();
    stack.back().builder.Add(done.id, done.builder.Build());
  } else {
    throw ManifestError("unknown line: " + verb);
  }
}

}  // namespace

// Layout: header, entry count, directory, then the data blocks, each starting on a multiple of 4.
// Offsets count from this container's own start, so a nested container stays valid wherever its
// parent places it.
Bytes ContainerBuilder::Build() const {
  const std::size_t directory_end = kHeaderSize + 4 + kEntrySize * entries_.size();
  std::size_t size = AlignUp4(directory_end);
  for (const auto& e : entries_) size = AlignUp4(size + e.data.size());
  // Offsets and lengths cannot exceed this total, so the check also covers the 32-bit casts below.
  if (size > std::numeric_limits<std::uint32_t>::max()) throw ManifestError("container above 4 GB");

  // The zero fill supplies the padding between blocks and after a short header.
  Bytes out(size, 0);
  std::memcpy(out.data(), header_.data(), std::min(header_.size(), kHeaderSize));
  PutU32(out, kHeaderSize, static_cast<std::uint32_t>(entries_.size()));
  std::size_t at = AlignUp4(directory_end);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    const std::size_t slot = kHeaderSize + 4 + kEntrySize * i;
    const auto id = speech::GuidBytes(e.id);
    std::copy(id.begin(), id.end(), out.begin() + static_cast<std::ptrdiff_t>(slot));
    PutU32(out, slot + 16, static_cast<std::uint32_t>(at));
    PutU32(out, slot + 20, static_cast<std::uint32_t>(e.data.size()));
    std::copy(e.data.begin(), e.data.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    // Must round exactly as the size loop does, or the copies would overrun the buffer. A 5-byte
    // block at 40 puts the next one at 48.
    at = AlignUp4(at + e.data.size());
  }
  return out;
}

std::vector<std::string> SplitManifestLine(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      // A comment starts only where a word could, so a#b remains one word.
      break;
    } else if (c == '"') {
      std::string word;
      ++i;
      while (true) {
        if (i >= line.size()) throw ManifestError("unterminated text");
        if (line[i] == '"') break;
        if (line[i] == '\\') {
          i = DecodeEscape(line, i + 1, word);
        } else {
          word += line[i++];
        }
      }
      ++i;
      // Quoted text is kept even when empty, so "" still counts as a word.
      words.push_back(std::move(word));
    } else {
      const std::size_t end = line.find_first_of(" \t\r", i);
      const std::size_t stop = end == std::string_view::npos ? line.size() : end;
      words.emplace_back(line.substr(i, stop - i));
      i = stop;
    }
  }
  return words;
}

namespace {

void SubstituteVariables(std::vector<std::string>& words, const std::map<std::string, std::string>& variables) {
  for (std::string& word : words) {
    for (const auto& [name, value] : variables) {
      const std::string key = "${" + name + "}";
      // Searching on after the inserted value prevents an endless loop when a value contains its
      // own key.
      for (std::size_t at = word.find(key); at != std::string::npos; at = word.find(key, at + value.size())) {
        word.replace(at, key.size(), value);
      }
    }
    if (word.find("${") != std::string::npos) throw ManifestError("no value for the variable in " + word);
  }
}

}  // namespace

Bytes BuildContainer(std::string_view manifest, const std::filesystem::path& base,
                     const std::map<std::string, std::string>& variables) {
  std::vector<Frame> stack(1);
  int number = 0;
  std::size_t start = 0;
  // The <= also handles the text after the last newline, even if empty; start then becomes size +
  // 1 and ends the loop.
  while (start <= manifest.size()) {
    const std::size_t end = std::min(manifest.find('\n', start), manifest.size());
    ++number;
    try {
      auto words = SplitManifestLine(manifest.substr(start, end - start));
      // Substituting after the split keeps a value with spaces or # inside a single word.
      SubstituteVariables(words, variables);
      if (!words.empty()) ParseLine(words, stack, base, number);
    } catch (const ManifestError& e) {
      throw ManifestError("line " + std::to_string(number) + ": " + e.what());
    }
    start = end + 1;
  }
  if (stack.size() != 1) {
    throw ManifestError("line " + std::to_string(stack.back().line) + ": container not closed with end");
  }
  return stack.front().builder.Build();
}

}  // namespace karavel::speechres
