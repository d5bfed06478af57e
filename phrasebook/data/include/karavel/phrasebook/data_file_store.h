#pragma once
// The file operations the phrase database needs, on device paths ("\Storage Card\...\Data\x.txt").
// The program uses the device's file system; tests put a store of their own in its place.
#include <optional>
#include <string>
#include <string_view>

namespace karavel::phrasebook {

class DataFileStore {
 public:
  virtual ~DataFileStore() = default;
  // The whole file, or nullopt when it does not open.
  virtual std::optional<std::string> Read(std::u16string_view path) = 0;
  // Replaces the file's content whole: written aside and renamed over it, so that a failure leaves
  // the file as it was. False on failure.
  virtual bool Replace(std::u16string_view path, std::string_view bytes) = 0;
  // Deletes the file; false when it could not be deleted (a missing file counts as deleted).
  virtual bool Remove(std::u16string_view path) = 0;
  // Whether bytes read from the file are those the program last wrote there. A store that keeps
  // no checksums (and a file written before there was one) answers true.
  virtual bool Matches(std::u16string_view /*path*/, std::string_view /*bytes*/) { return true; }
};

// The checksum the device store keeps beside each file it writes ("k_文例.txt.sum"): the file's
// size and hash. While a file is replaced the checksum holds both the new and the old content's
// line, so that a write cut short anywhere still leaves a file that matches.
std::u16string ChecksumPath(std::u16string_view path);
std::string ChecksumLine(std::string_view bytes);

// The device's own file system (platform/files.h).
DataFileStore& DeviceDataFiles();

}  // namespace karavel::phrasebook
