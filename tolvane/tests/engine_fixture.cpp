/*
 * Lays out on disk what a test needs to run the engine as a real process, and routes the launch of
 * Tolvane.exe there. InstallEngineData must run before ScriptParse, because it makes the Jcfrdic
 * folder that ScriptParse writes into. A ProgramFolder's constructor builds the folder and sets
 * the launcher; its destructor undoes both.
 */
#include "engine_fixture.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>

#include "karavel/platform/process.h"
#include "karavel/transfer/testing/sentence_builder.h"

namespace karavel::tolvane::testing {
namespace {

namespace fs = std::filesystem;

void Link(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  // Hard links cannot cross file systems; the file is then copied, and a failure of the copy
  // throws.
  fs::create_hard_link(from, to, ec);  // the program must really lie in the folder
  if (ec) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

fs::path BuildFolder() {
  const char* build = std::getenv("KARAVEL_BUILD");
  return build != nullptr ? fs::path(build) : fs::path(KARAVEL_TEST_BUILD_DIR);
}

}  // namespace

fs::path DataFolderOf(const platform::testing::ScopedDevice& device) { return device.Fs() / kDataFolder; }

void InstallEngineData(const platform::testing::ScopedDevice& device) {
  const fs::path data = DataFolderOf(device);
  fs::create_directories(data / "Jcfrdic");
  const fs::path build = BuildFolder();
  // copy_file without options throws when the target exists, so this can run only once per device.
  for (const char* file : {"JCMAIN.DIC", "JCMAIN.DDB"}) fs::copy_file(build / "jcdict" / file, data / file);
  for (const char* file : {"jctrans.dat", "cjtrans.dat"}) {
    fs::copy_file(fs::path(KARAVEL_TEST_JCDICT_SOURCE) / file, data / file);
  }
  for (const char* file : {"qxcdicp.dic", "zmemdicp.dat", "zfcp.idx", "fmemdicp.dat", "ffcp.idx"}) {
    fs::copy_file(build / "pinyin" / file, data / file);
  }
}

void ScriptParse(const platform::testing::ScopedDevice& device, std::string_view description) {
  const transfer::testing::BuiltParse built = transfer::testing::BuildParse(description);
  const fs::path folder = DataFolderOf(device) / "Jcfrdic";
  // Opening truncates, so a later call replaces the earlier script.
  std::ofstream(folder / "stub.morph", std::ios::binary) << built.morph;
  std::ofstream(folder / "stub.parse", std::ios::binary) << built.parse;
}

ProgramFolder::ProgramFolder(ParserChoice parser) {
  static std::atomic<int> counter{0};
  const fs::path bin = BuildFolder() / "bin";
  // The process id keeps test processes apart and the counter the folders within one, as in 4711-0
  // and 4711-1.
  folder_ = BuildFolder() / "tests" / "tolvane-run" / (std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(folder_);
  fs::create_directories(folder_);
  Link(bin / "tolvane", folder_ / "tolvane");
  fs::create_directory_symlink(bin / "res", folder_ / "res");
  if (parser == ParserChoice::Stub) Link(KARAVEL_TEST_STUB_PARSER, folder_ / "libmorvandel.so");
  if (parser == ParserChoice::Built) Link(bin / "libmorvandel.so", folder_ / "libmorvandel.so");
  if (parser == ParserChoice::Incomplete) Link(KARAVEL_TEST_INCOMPLETE_PARSER, folder_ / "libmorvandel.so");
  // A caller started from here finds this folder's engine as its sibling.
  Link(KARAVEL_TEST_CALLER, folder_ / "tolvane_test_caller");
  // A wrapper keeps the engine's standard error (its message boxes) for the test to read.
  const fs::path wrapper = folder_ / "run-tolvane";
  // exec keeps the process id, so the spawned process becomes the engine itself and not a shell
  // waiting on it; >> lets engines started one after another add to the same file.
  std::ofstream(wrapper) << "#!/bin/sh\nexec \"" << (folder_ / "tolvane").string() << "\" \"$@\" 2>>\""
                         << (folder_ / "stderr.txt").string() << "\"\n";
  fs::permissions(wrapper, fs::perms::owner_all);
  // The launcher outlives this constructor, so it holds its own copy of wrapper.
  platform::SetLauncher(u"Tolvane.exe", [wrapper](std::u16string_view commandLine) {
    return platform::SpawnExecutable(wrapper, commandLine);
  });
}

ProgramFolder::~ProgramFolder() {
  platform::SetLauncher(u"Tolvane.exe", {});
  std::error_code ec;
  // remove_all does not follow symlinks, so the build's own res stays; the error code form reports
  // a failed removal without throwing from the destructor.
  fs::remove_all(folder_, ec);
}

std::string ProgramFolder::StandardError() const {
  std::ifstream in(folder_ / "stderr.txt", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace karavel::tolvane::testing
