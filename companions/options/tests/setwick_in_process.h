#pragma once
// Setwick in the test's own process, on a device with a card holding the dictionary folder: the
// steps act on the options dialog, one at each idle point of its loop.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "companion_testing.h"
#include "karavel/companions/options/options_app.h"
#include "karavel/companions/options/options_dialog.h"
#include "karavel/platform/message_box.h"
#include "karavel/platform/process.h"
#include "karavel/platform/registry.h"
#include "karavel/platform/resources.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/platform/window.h"
#include "karavel/ui/platform_link.h"
#include "karavel/ui/testing/script.h"

namespace karavel::companions::testing {

class SetwickInProcess : public ::testing::Test {
 protected:
  void SetUp() override { UseDevice(platform::testing::kDefaultDeviceConf); }
  void TearDown() override {
    EXPECT_TRUE(responder_->Failures().empty()) << responder_->Failures().front();
    platform::SetMessageBoxResponder(nullptr);
    platform::SetProgramName(u"");
    platform::SetResourceFolder({});
    platform::ClearLaunchers();
  }

  void UseDevice(std::string_view conf, bool withCard = true) {
    device_.reset();
    device_ = std::make_unique<platform::testing::ScopedDevice>(conf);
    if (withCard) device_->WriteFsFile("Storage Card/Quilmera/Karavel/PekkaroDic/.keep", "");
    platform::testing::UseBuiltResources();
    platform::SetProgramName(u"Setwick.exe");
    platform::SetMessageBoxResponder(responder_);
    // Each running dialog is a window others find and send to; boxes stay with the responder.
    ui::GiveDialogsWindows(ui_);
  }

  void SetOption(std::u16string_view name, std::u16string_view text) {
    platform::RegistryKey key;
    ASSERT_EQ(platform::RegistryKey::Create(platform::RegRoot::LocalMachine, kOptionKey, key), platform::kRegOk);
    std::u16string bytes(text);
    bytes.push_back(u'\0');
    key.SetValue(name, platform::kRegSz, bytes.data(), static_cast<std::uint32_t>(bytes.size() * 2));
  }
  void SetOptionNumber(std::u16string_view name, std::uint32_t value) {
    platform::RegistryKey key;
    ASSERT_EQ(platform::RegistryKey::Create(platform::RegRoot::LocalMachine, kOptionKey, key), platform::kRegOk);
    key.SetDword(name, value);
  }
  // The stored bytes of an Option value as hex ("" when missing).
  static std::string OptionBytes(std::u16string_view name) {
    platform::RegistryKey key;
    if (platform::RegistryKey::Open(platform::RegRoot::LocalMachine, kOptionKey, key) != platform::kRegOk) return "";
    unsigned char buffer[128] = {};
    std::uint32_t size = sizeof buffer;
    if (key.QueryValue(name, nullptr, buffer, &size) != platform::kRegOk) return "";
    std::string hex;
    for (std::uint32_t k = 0; k < size; ++k) {
      static const char* digits = "0123456789abcdef";
      hex += digits[buffer[k] >> 4];
      hex += digits[buffer[k] & 15];
    }
    return hex;
  }

  // Runs Setwick; each step gets the options dialog on top of the stack.
  int Run(std::vector<std::function<void(OptionsDialog&)>> acts, const std::function<void(OptionsApp&)>& prepare = {}) {
    OptionsApp app(ui_);
    if (prepare) prepare(app);
    ScriptDialogSteps(ui_, std::move(acts));
    return app.Run();
  }

  std::unique_ptr<platform::testing::ScopedDevice> device_;
  std::shared_ptr<platform::ScriptedResponder> responder_ = std::make_shared<platform::ScriptedResponder>();
  ui::UiThread ui_;
};

}  // namespace karavel::companions::testing
