/*
 * Reads JSON text into Json values and writes them back. Parsing is recursive descent: Parse hands
 * the text to a Parser, whose Document calls Value, and Value calls the array and object readers,
 * which call Value again for their contents. They share one offset into the text, and the first
 * failure is recorded and ends the parse with null. Writing walks the tree in the same way, with
 * AppendText adding each part to one string.
 */
#include "persistence/Json.h"

#include <fmt/format.h>

#include <charconv>

namespace {

void AppendString(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        // As plain char may be signed, a UTF-8 byte such as 0xc3 could be negative and pass the
        // test for control characters below 0x20.
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20) {
            out += fmt::format("\\u{:04x}", byte);
        } else {
            out += c; // UTF-8 passes through
        }
    }
    out += '"';
}

// Each byte after the first carries 6 bits: 0xe9 becomes c3 a9, and 0x20ac becomes e2 82 ac.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

// Holds only a view of the text, which must stay alive until Document returns; the Json it builds
// has its own strings. One Parser reads one document.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::optional<Json> Document(std::string& error) {
        std::optional<Json> value = Value(0);
        Space();
        if (value && at_ != text_.size())
            Fail("unexpected text after the document");
        if (!failure_.empty()) {
            error = failure_;
            return std::nullopt;
        }
        return value;
    }

private:
    // Bounds the recursion, and with it the call stack. The outermost value has depth 0, so a
    // value inside 201 nested arrays or objects is refused.
    static constexpr int maxDepth = 200;

    // Keeps the first message only, with the offset at the time of the call, so a reader has to
    // leave at_ where the error is before calling.
    void Fail(std::string_view message) {
        if (failure_.empty())
            failure_ = fmt::format("offset {}: {}", at_, message);
    }
    void Space() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' ||
                                      text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }
    // White space stays skipped even when the character isn't there, so this is for use between
    // tokens, not inside strings.
    bool Take(char c) {
        Space();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // Doesn't check what follows the word: in "truex" the value true is read, and the caller then
    // stops at the x.
    bool Word(std::string_view word) {
        if (text_.substr(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    std::optional<Json> Value(int depth) {
        if (depth > maxDepth) {
            Fail("nested too deeply");
            return std::nullopt;
        }
        Space();
        if (at_ >= text_.size()) {
            Fail("unexpected end");
            return std::nullopt;
        }
        char c = text_[at_];
        if (c == '{')
            return ObjectValue(depth);
        if (c == '[')
            return ArrayValue(depth);
        if (c == '"') {
            auto text = String();
            return text ? std::optional<Json>(Json(std::move(*text))) : std::nullopt;
        }
        if (Word("true"))
            return Json(true);
        if (Word("false"))
            return Json(false);
        if (Word("null"))
            return Json(nullptr);
        return NumberValue();
    }

    // Takes the longest run of number characters, then lets from_chars judge it. The whole run has
    // to be used, so "1-2", "1e" and "+1" fail.
    std::optional<Json> NumberValue() {
        std::size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-')
            ++at_;
        bool digits = false;
        while (at_ < text_.size() &&
               std::string_view("0123456789.eE+-").find(text_[at_]) != std::string_view::npos) {
            digits = digits || (text_[at_] >= '0' && text_[at_] <= '9');
            ++at_;
        }
        std::string_view text = text_.substr(start, at_ - start);
        double check = 0.0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), check);
        // The double is only a check and is then dropped, so a number too large for it, such as
        // 1e999, is still kept as text.
        if (!digits || end != text.data() + text.size() ||
            (error != std::errc() && error != std::errc::result_out_of_range)) {
            // Goes back so that the message names the start of the number: for "[1, 2-3]" that is
            // offset 4, not 7.
            at_ = start;
            Fail("expected a value");
            return std::nullopt;
        }
        return Json(Json::Number{std::string(text)});
    }

    // Expects at_ on the opening quote and leaves it just after the closing one.
    std::optional<std::string> String() {
        ++at_; // the opening quote
        std::string out;
        while (at_ < text_.size() && text_[at_] != '"') {
            char c = text_[at_++];
            if (c != '\\') {
                out += c;
                continue;
            }
            // This leaves the while loop, so a text that ends in a backslash reaches the
            // unterminated check below.
            if (at_ >= text_.size())
                break;
            char escape = text_[at_++];
            switch (escape) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u': {
                std::uint32_t code = 0;
                if (!Hex(code))
                    return std::nullopt;
                if (code >= 0xd800 && code < 0xdc00 && Word("\\u")) {
                    std::uint32_t low = 0;
                    if (!Hex(low))
                        return std::nullopt;
                    code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
                }
                AppendUtf8(out, code);
                break;
            }
            // Covers the quote, backslash and slash; any other character without a case also
            // stands for itself.
            default:
                out += escape;
                break;
            }
        }
        if (at_ >= text_.size()) {
            Fail("unterminated string");
            return std::nullopt;
        }
        ++at_;
        return out;
    }

    bool Hex(std::uint32_t& code) {
        // Near the end of the text substr gives fewer than 4 characters, which the size test below
        // refuses.
        std::string_view digits = text_.substr(at_, 4);
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, 16);
        if (digits.size() != 4 || error != std::errc() || end != digits.data() + 4) {
            Fail("bad \\u escape");
            return false;
        }
        at_ += 4;
        return true;
    }

    std::optional<Json> ArrayValue(int depth) {
        ++at_;
        Json::Array items;
        if (Take(']'))
            return Json(std::move(items));
        // A value has to follow each comma, so "[1,]" fails in Value.
        do {
            auto item = Value(depth + 1);
            if (!item)
                return std::nullopt;
            items.push_back(std::move(*item));
        } while (Take(','));
        if (!Take(']')) {
            Fail("expected ',' or ']'");
            return std::nullopt;
        }
        return Json(std::move(items));
    }

    std::optional<Json> ObjectValue(int depth) {
        ++at_;
        Json::Object members;
        if (Take('}'))
            return Json(std::move(members));
        do {
            Space();
            if (at_ >= text_.size() || text_[at_] != '"') {
                Fail("expected a member name");
                return std::nullopt;
            }
            auto name = String();
            if (!name)
                return std::nullopt;
            if (!Take(':')) {
                Fail("expected ':'");
                return std::nullopt;
            }
            auto value = Value(depth + 1);
            if (!value)
                return std::nullopt;
            // Repeated names are all kept, in order; Find returns the first of them.
            members.emplace_back(std::move(*name), std::move(*value));
        } while (Take(','));
        if (!Take('}')) {
            Fail("expected ',' or '}'");
            return std::nullopt;
        }
        return Json(std::move(members));
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::string failure_;
};

} // namespace

const Json* Json::Find(std::string_view key) const {
    if (const Object* object = AsObject())
        for (const auto& [name, value] : *object)
            if (name == key)
                return &value;
    return nullptr;
}

std::optional<std::int64_t> Json::AsInteger() const {
    const Number* number = AsNumber();
    if (!number)
        return std::nullopt;
    std::int64_t value = 0;
    const std::string& text = number->text;
    // from_chars stops at a point or an exponent, so 1.0 and 1e3 give null, as does
    // 9223372036854775808, one past the largest value.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Adds to `out` without clearing it, so nested values share one buffer.
void Json::AppendText(std::string& out) const {
    if (IsNull()) {
        out += "null";
    } else if (const bool* flag = AsBool()) {
        out += *flag ? "true" : "false";
    } else if (const Number* number = AsNumber()) {
        // The stored text goes out unchanged, so a parsed 1.50 stays 1.50.
        out += number->text;
    } else if (const std::string* text = AsString()) {
        AppendString(out, *text);
    } else if (const Array* array = AsArray()) {
        out += '[';
        for (std::size_t i = 0; i < array->size(); ++i) {
            if (i)
                out += ", ";
            (*array)[i].AppendText(out);
        }
        out += ']';
    } else if (const Object* object = AsObject()) {
        out += '{';
        for (std::size_t i = 0; i < object->size(); ++i) {
            if (i)
                out += ", ";
            AppendString(out, (*object)[i].first);
            out += ": ";
            (*object)[i].second.AppendText(out);
        }
        out += '}';
    }
}

std::string Json::Text() const {
    std::string out;
    AppendText(out);
    return out;
}

std::optional<Json> Json::Parse(std::string_view text, std::string& error) {
    return Parser(text).Document(error);
}
