#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// A small JSON document model for the save tools: objects keep their member order, and numbers
// keep their text, so integers stay exact and floats are read back with the float parser.
class Json {
public:
    struct Number {
        std::string text;
    };
    using Array = std::vector<Json>;
    using Object = std::vector<std::pair<std::string, Json>>;

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool value) : value_(value) {}
    Json(Number value) : value_(std::move(value)) {}
    Json(std::string value) : value_(std::move(value)) {}
    Json(const char* value) : value_(std::string(value)) {}
    Json(Array value) : value_(std::move(value)) {}
    Json(Object value) : value_(std::move(value)) {}

    static Json Integer(std::int64_t value) { return Number{std::to_string(value)}; }

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    const bool* AsBool() const { return std::get_if<bool>(&value_); }
    const Number* AsNumber() const { return std::get_if<Number>(&value_); }
    const std::string* AsString() const { return std::get_if<std::string>(&value_); }
    const Array* AsArray() const { return std::get_if<Array>(&value_); }
    const Object* AsObject() const { return std::get_if<Object>(&value_); }
    // The member of an object, or null when absent or not an object.
    const Json* Find(std::string_view key) const;
    // A number without fraction or exponent that fits in 64 bits.
    std::optional<std::int64_t> AsInteger() const;

    // Compact text, members in order.
    std::string Text() const;
    void AppendText(std::string& out) const;

    // Parses a whole document; on failure, null with `error` naming the byte offset.
    static std::optional<Json> Parse(std::string_view text, std::string& error);

private:
    std::variant<std::monostate, bool, Number, std::string, Array, Object> value_;
};
