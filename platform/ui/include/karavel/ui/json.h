#pragma once
// A small JSON value for the automation protocol: screens, requests and replies. Texts are UTF-8.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace karavel::ui {

class Json {
 public:
  using Array = std::vector<Json>;
  using Object = std::map<std::string, Json>;

  Json() = default;
  Json(std::nullptr_t) {}
  Json(bool b) : value_(b) {}
  Json(int n) : value_(static_cast<std::int64_t>(n)) {}
  Json(std::int64_t n) : value_(n) {}
  Json(const char* s) : value_(std::string(s)) {}
  Json(std::string s) : value_(std::move(s)) {}
  Json(Array a) : value_(std::move(a)) {}
  Json(Object o) : value_(std::move(o)) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
  bool IsBool() const { return std::holds_alternative<bool>(value_); }
  bool IsNumber() const { return std::holds_alternative<std::int64_t>(value_); }
  bool IsString() const { return std::holds_alternative<std::string>(value_); }
  bool IsArray() const { return std::holds_alternative<Array>(value_); }
  bool IsObject() const { return std::holds_alternative<Object>(value_); }

  bool AsBool(bool fallback = false) const;
  std::int64_t AsInt(std::int64_t fallback = 0) const;
  // Reading a temporary gives copies, so that Top()["controls"].AsArray() stays valid.
  const std::string& AsString() const&;  // empty for a non-string
  std::string AsString() && { return AsString(); }
  const Array& AsArray() const&;         // empty for a non-array
  Array AsArray() && { return AsArray(); }
  const Object& AsObject() const&;       // empty for a non-object
  Object AsObject() && { return AsObject(); }

  // Object member access; a missing member (or a non-object) reads as null.
  const Json& operator[](const std::string& key) const&;
  Json operator[](const std::string& key) && { return static_cast<const Json&>(*this)[key]; }
  Json& Set(const std::string& key, Json value);
  Json& Push(Json value);

  std::string Dump() const;
  // Strict parse with a nesting limit; nullopt on any error.
  static std::optional<Json> Parse(std::string_view text);

 private:
  std::variant<std::monostate, bool, std::int64_t, std::string, Array, Object> value_;
};

}  // namespace karavel::ui
