#include "platform/save/SaveFileStore.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/io/Files.h"
#include "platform/text/Base64.h"
#include "platform/text/Utf8.h"

namespace platform {

namespace {

constexpr const char* c_format = "outpost-save";
constexpr int c_version = 1;

std::string NormalizedKey(std::string_view path) {
    std::filesystem::path p{std::string(path)};
    if (path.empty() || p.is_absolute()) throw std::invalid_argument("Save file path must be relative: \"" + std::string(path) + "\"");
    std::filesystem::path normal = p.lexically_normal();
    if (normal.empty() || *normal.begin() == ".." || normal == ".") {
        throw std::invalid_argument("Save file path leaves the save folder: \"" + std::string(path) + "\"");
    }
    return normal.generic_string();
}

void AppendEscaped(std::string& out, std::string_view text) {
    out += '"';
    size_t run = 0;  // start of the pending run of characters that need no escape
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text.data() + run, i - run);
        run = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                char buffer[8];
                std::snprintf(buffer, sizeof(buffer), "\\u%04x", c);
                out += buffer;
            }
        }
    }
    out.append(text.data() + run, text.size() - run);
    out += '"';
}

template <class T>
void AppendInteger(std::string& out, T value) {
    char buffer[24];
    auto r = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, r.ptr);
}

// The shortest text of the float when a double reader gets the same float back from it,
// else the double's own shortest text (always exact for a float).
void AppendFloat(std::string& out, float value) {
    if (std::isnan(value)) {
        out += "\"NaN\"";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    if (value == 0.0f && std::signbit(value)) {
        out += "-0.0";  // "-0" would read back as the integer 0
        return;
    }
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof(buffer), value);
    double back = 0;
    std::from_chars(buffer, r.ptr, back);
    if (static_cast<float>(back) != value || std::signbit(static_cast<float>(back)) != std::signbit(value)) {
        r = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value));
    }
    out.append(buffer, r.ptr);
}

[[noreturn]] void Bad(const std::string& reason) { throw std::runtime_error(reason); }

SaveValue DecodeValue(const std::string& key, const nlohmann::json& entry) {
    if (!entry.is_object()) Bad("value of \"" + key + "\" is not an object");
    auto t = entry.find("t");
    if (t == entry.end() || !t->is_string()) Bad("value of \"" + key + "\" has no type");
    const std::string& type = t->get_ref<const std::string&>();
    auto v = entry.find("v");
    if (type == "str" && v == entry.end()) {
        auto b = entry.find("b64");
        if (b == entry.end() || !b->is_string()) Bad("text of \"" + key + "\" is missing");
        auto bytes = Base64::Decode(b->get_ref<const std::string&>());
        if (!bytes) Bad("text of \"" + key + "\" is not base64");
        return SaveValue(std::string(bytes->begin(), bytes->end()));
    }
    if (v == entry.end()) Bad("value of \"" + key + "\" is missing");
    if (type == "bool") {
        if (!v->is_boolean()) Bad("\"" + key + "\" is not a bool");
        return SaveValue(v->get<bool>());
    }
    if (type == "int") {
        if (!v->is_number_integer()) Bad("\"" + key + "\" is not an int");
        int64_t i = v->get<int64_t>();
        if (i < INT32_MIN || i > INT32_MAX) Bad("\"" + key + "\" is out of the int range");
        return SaveValue(static_cast<int32_t>(i));
    }
    if (type == "float") {
        if (v->is_number()) return SaveValue(static_cast<float>(v->get<double>()));
        if (v->is_string()) {
            const std::string& s = v->get_ref<const std::string&>();
            if (s == "NaN") return SaveValue(std::nanf(""));
            if (s == "Infinity") return SaveValue(HUGE_VALF);
            if (s == "-Infinity") return SaveValue(-HUGE_VALF);
        }
        Bad("\"" + key + "\" is not a float");
    }
    if (type == "str") {
        if (!v->is_string()) Bad("\"" + key + "\" is not a text");
        return SaveValue(v->get<std::string>());
    }
    if (type == "date") {
        if (!v->is_number_integer()) Bad("\"" + key + "\" is not a date");
        int64_t ticks = v->get<int64_t>();
        if (ticks < 0 || ticks > DateTime::MaxTicks) Bad("\"" + key + "\" is out of the date range");
        int kind = 0;
        if (auto k = entry.find("k"); k != entry.end()) {
            if (!k->is_number_integer() || k->get<int>() < 0 || k->get<int>() > 2) Bad("\"" + key + "\" has a bad date kind");
            kind = k->get<int>();
        }
        return SaveValue(DateTime(ticks, static_cast<DateTimeKind>(kind)));
    }
    Bad("\"" + key + "\" has the unknown type \"" + type + "\"");
}

}  // namespace

SaveFileStore::SaveFileStore(std::string rootDirectory) : SaveFileStore(std::move(rootDirectory), Options()) {}

SaveFileStore::SaveFileStore(std::string rootDirectory, Options options)
    : m_root(std::move(rootDirectory)), m_options(std::move(options)) {}

std::string SaveFileStore::FullPath(std::string_view path) const { return Files::Combine(m_root, NormalizedKey(path)); }

void SaveFileStore::LoadIntoCache(const std::string& path) {
    std::string key = NormalizedKey(path);
    std::string full = Files::Combine(m_root, key);
    std::optional<std::string> text = Files::TryReadText(full);
    if (!text) return;
    Values values = Decode(key, full, *text);
    std::lock_guard lock(m_mutex);
    m_cache[key] = std::move(values);
}

bool SaveFileStore::FileInCache(const std::string& path) const {
    std::string key = NormalizedKey(path);
    std::lock_guard lock(m_mutex);
    return m_cache.count(key) > 0;
}

void SaveFileStore::DeleteFromCache(const std::string& path) {
    std::string key = NormalizedKey(path);
    std::lock_guard lock(m_mutex);
    m_cache.erase(key);
}

bool SaveFileStore::StoreCachedFile(const std::string& path) {
    std::string key = NormalizedKey(path);
    std::string text;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_cache.find(key);
        if (it == m_cache.end()) return false;
        text = EncodeValues(it->second);
    }
    FileWriteOptions options;
    options.atomic = true;
    options.flushToDisk = m_options.flushToDisk;
    options.beforeCommit = m_options.beforeCommit;
    Files::WriteText(Files::Combine(m_root, key), text, options);
    return true;
}

bool SaveFileStore::FileExistsOnDisk(const std::string& path) const { return Files::Exists(FullPath(path)); }

bool SaveFileStore::DeleteFromDisk(const std::string& path) { return Files::Delete(FullPath(path)); }

bool SaveFileStore::KeyExists(const std::string& key, const std::string& path) const {
    std::string file = NormalizedKey(path);
    std::lock_guard lock(m_mutex);
    auto it = m_cache.find(file);
    return it != m_cache.end() && it->second.count(key) > 0;
}

std::optional<SaveValue> SaveFileStore::TryLoad(const std::string& key, const std::string& path) const {
    std::string file = NormalizedKey(path);
    std::lock_guard lock(m_mutex);
    auto it = m_cache.find(file);
    if (it == m_cache.end()) return std::nullopt;
    auto value = it->second.find(key);
    if (value == it->second.end()) return std::nullopt;
    return value->second;
}

SaveValue SaveFileStore::Load(const std::string& key, const std::string& path) const {
    if (auto value = TryLoad(key, path)) return *value;
    throw SaveKeyNotFoundError(key, path);
}

void SaveFileStore::Save(const std::string& key, SaveValue value, const std::string& path) {
    std::string file = NormalizedKey(path);
    std::lock_guard lock(m_mutex);
    m_cache[file].insert_or_assign(key, std::move(value));
}

bool SaveFileStore::DeleteKey(const std::string& key, const std::string& path) {
    std::string file = NormalizedKey(path);
    std::lock_guard lock(m_mutex);
    auto it = m_cache.find(file);
    return it != m_cache.end() && it->second.erase(key) > 0;
}

std::vector<std::string> SaveFileStore::Keys(const std::string& path) const {
    std::string file = NormalizedKey(path);
    std::lock_guard lock(m_mutex);
    std::vector<std::string> keys;
    auto it = m_cache.find(file);
    if (it != m_cache.end()) {
        for (const auto& entry : it->second) keys.push_back(entry.first);
    }
    return keys;
}

std::string SaveFileStore::Encode(const std::string& path) const {
    std::string file = NormalizedKey(path);
    std::lock_guard lock(m_mutex);
    auto it = m_cache.find(file);
    if (it == m_cache.end()) return EncodeValues(Values());
    return EncodeValues(it->second);
}

std::string SaveFileStore::EncodeValues(const Values& values) {
    std::string out;
    out.reserve(64 + values.size() * 80);
    out += "{\"format\":\"";
    out += c_format;
    out += "\",\"version\":";
    out += std::to_string(c_version);
    out += ",\"values\":{";
    bool first = true;
    for (const auto& [key, value] : values) {
        if (!first) out += ',';
        first = false;
        out += '\n';
        AppendEscaped(out, Utf8::IsValid(key) ? std::string_view(key) : std::string_view(Utf8::Sanitize(key)));
        out += ":{\"t\":\"";
        out += ToString(value.Type());
        out += "\",";
        switch (value.Type()) {
            case SaveValueType::Bool: out += value.Get<bool>() ? "\"v\":true" : "\"v\":false"; break;
            case SaveValueType::Int:
                out += "\"v\":";
                AppendInteger(out, value.Get<int32_t>());
                break;
            case SaveValueType::Float:
                out += "\"v\":";
                AppendFloat(out, value.Get<float>());
                break;
            case SaveValueType::String: {
                const std::string& text = value.Get<std::string>();
                if (Utf8::IsValid(text)) {
                    out += "\"v\":";
                    AppendEscaped(out, text);
                } else {  // bytes that are not UTF-8 are kept exactly
                    out += "\"b64\":\"" + Base64::Encode(text) + "\"";
                }
                break;
            }
            case SaveValueType::Date: {
                const DateTime& date = value.Get<DateTime>();
                out += "\"v\":";
                AppendInteger(out, date.Ticks());
                out += ",\"k\":";
                AppendInteger(out, static_cast<int>(date.Kind()));
                break;
            }
        }
        out += '}';
    }
    out += "\n}}\n";
    return out;
}

SaveFileStore::Values SaveFileStore::Decode(const std::string& path, const std::string& fullPath, const std::string& text) const {
    Values values;
    try {
        nlohmann::json document = nlohmann::json::parse(text);
        if (!document.is_object()) Bad("not a JSON object");
        auto format = document.find("format");
        if (format == document.end() || *format != c_format) Bad("not a save file");
        auto version = document.find("version");
        if (version == document.end() || !version->is_number_integer() || version->get<int>() != c_version) {
            Bad("unsupported version");
        }
        auto entries = document.find("values");
        if (entries == document.end() || !entries->is_object()) Bad("no values");
        for (auto it = entries->begin(); it != entries->end(); ++it) values.insert_or_assign(it.key(), DecodeValue(it.key(), it.value()));
    } catch (const nlohmann::json::exception& e) {
        Quarantine(path, fullPath, std::string("unreadable JSON: ") + e.what());
    } catch (const std::runtime_error& e) {
        Quarantine(path, fullPath, e.what());
    }
    return values;
}

void SaveFileStore::Quarantine(const std::string& path, const std::string& fullPath, const std::string& reason) const {
    std::string stamp = DateTime::UtcNow().ToString("yyyyMMdd'-'HHmmss", CultureInfo::InvariantCulture());
    std::string aside = fullPath + ".corrupt-" + stamp;
    for (int n = 2; Files::Exists(aside); ++n) aside = fullPath + ".corrupt-" + stamp + "-" + std::to_string(n);
    Files::Move(fullPath, aside, false);
    throw CorruptSaveFileError(path, reason, aside);
}

}  // namespace platform
