/*
 * Keeps named sets of typed values in memory and moves them to and from JSON files under one root
 * folder. A relative path is first normalised to one key, which names both the cache entry and the
 * place on disk. Loading reads, parses and checks the text, then replaces the cached set; storing
 * encodes the cached set and writes it as a whole. Values are read and edited in the cache alone,
 * which m_mutex guards, while disk work runs outside that lock.
 */
#include "platform/save/SaveFileStore.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/io/Files.h"
#include "platform/text/Base64.h"
#include "platform/text/Utf8.h"

namespace platform {

using namespace std::string_view_literals;

namespace {

// EncodeValues spells this text and the version out again in its header literal. The static_assert
// there covers only the version, so a change here needs the same change there.
constexpr const char* c_format = "outpost-save";
constexpr int c_version = 1;

// Works on the text of the path alone, so that spellings share one cache entry: "a/../b" and "./b"
// both become "b". The test for ".." comes after normalising, because only then does "a/../../b"
// show itself as "../b"; "a/.." collapses to "." and is refused too.
std::string NormalizedKey(std::string_view path) {
    std::filesystem::path p{std::string(path)};
    if (path.empty() || p.is_absolute()) throw std::invalid_argument("Save file path must be relative: \"" + std::string(path) + "\"");
    std::filesystem::path normal = p.lexically_normal();
    if (normal.empty() || *normal.begin() == ".." || normal == ".") {
        throw std::invalid_argument("Save file path leaves the save folder: \"" + std::string(path) + "\"");
    }
    return normal.generic_string();
}

// Writes the on-disk text into a buffer sized beforehand for the worst case, so that
// no append has to check or grow the capacity.
class Writer {
public:
    explicit Writer(size_t bound) : m_buffer(bound, '\0'), m_p(m_buffer.data()) {}

    void Put(char c) { *m_p++ = c; }
    void Put(std::string_view text) {
        std::memcpy(m_p, text.data(), text.size());
        m_p += text.size();
    }
    template <class T>
    void PutInteger(T value) {
        m_p = std::to_chars(m_p, m_p + 24, value).ptr;
    }
    // The shortest text of the float when a double reader gets the same float back from
    // it, else the double's own shortest text (always exact for a float).
    void PutFloat(float value) {
        // JSON has no number for NaN or the infinities, so they travel as strings that DecodeValue
        // knows by name.
        if (std::isnan(value)) return Put("\"NaN\""sv);
        if (std::isinf(value)) return Put(value > 0 ? "\"Infinity\""sv : "\"-Infinity\""sv);
        if (value == 0.0f && std::signbit(value)) return Put("-0.0"sv);  // "-0" would read back as the integer 0
        char* start = m_p;
        m_p = std::to_chars(m_p, m_p + 32, value).ptr;
        // The reader parses a double and then narrows it, which can round twice, so the short text
        // is tried that way here. For 0.1f the text "0.1" narrows back to 0.1f and stays; on a
        // mismatch the double's text overwrites it from start.
        double back = 0;
        std::from_chars(start, m_p, back);
        if (static_cast<float>(back) != value) m_p = std::to_chars(start, start + 32, static_cast<double>(value)).ptr;
    }
    // `text` as a JSON string; false (and nothing written) when it is not valid UTF-8.
    bool PutJsonString(std::string_view text) {
        // Bytes that go out as they are: printable ASCII except '"' and '\\'.
        static const auto plain = [] {
            std::array<bool, 256> table{};
            for (int c = 0x20; c < 0x80; ++c) table[static_cast<size_t>(c)] = c != '"' && c != '\\';
            return table;
        }();
        char* mark = m_p;
        Put('"');
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        const size_t size = text.size();
        // Start of the stretch not yet copied. Plain bytes and whole UTF-8 sequences only move i
        // on; the stretch is copied in one go at the next escape or at the end. For a"b the a is
        // copied, then \", run becomes 2 and the last Put copies b.
        size_t run = 0;
        for (size_t i = 0; i < size;) {
            while (i < size && plain[bytes[i]]) ++i;
            if (i == size) break;
            unsigned char c = bytes[i];
            if (c >= 0x80) {
                size_t n = Utf8::SequenceLength(text, i);
                if (n == 0) {
                    // Takes back the opening quote and whatever was copied, so the caller can
                    // write another form at the same place.
                    m_p = mark;
                    return false;
                }
                i += n;
                continue;
            }
            Put(text.substr(run, i - run));
            switch (c) {
                case '"': Put("\\\""sv); break;
                case '\\': Put("\\\\"sv); break;
                case '\n': Put("\\n"sv); break;
                case '\r': Put("\\r"sv); break;
                case '\t': Put("\\t"sv); break;
                default: {
                    static const char* hex = "0123456789abcdef";
                    Put("\\u00"sv);
                    Put(hex[c >> 4]);
                    Put(hex[c & 0x0F]);
                }
            }
            run = ++i;
        }
        Put(text.substr(run));
        Put('"');
        return true;
    }
    void Unput(size_t n) { m_p -= n; }
    std::string Take() {
        m_buffer.resize(static_cast<size_t>(m_p - m_buffer.data()));
        return std::move(m_buffer);
    }

private:
    // Must stay declared before m_p, which the constructor points into this buffer. Resizing or
    // moving the string before Take would leave m_p astray.
    std::string m_buffer;
    char* m_p;
};

// Worst case of one text: every byte escaped as \u00XX, or base64.
size_t TextBound(size_t size) { return 2 + 6 * size + 8; }

[[noreturn]] void Bad(const std::string& reason) { throw SaveFormatError(reason); }

// An integer member as int64; integers beyond that range are refused.
int64_t Integer(const nlohmann::json& v, const std::string& key) {
    // The parser keeps non-negative integers as unsigned, so 9223372036854775808 would turn
    // negative in the conversion without this test. Callers check is_number_integer first.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) Bad("\"" + key + "\" is out of range");
    return v.get<int64_t>();
}

// Turns one entry such as {"t":"int","v":5} back into a value. Whatever does not fit its type is
// refused with SaveFormatError, which fails the whole file.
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
        int64_t i = Integer(*v, key);
        if (i < INT32_MIN || i > INT32_MAX) Bad("\"" + key + "\" is out of the int range");
        return SaveValue(static_cast<int32_t>(i));
    }
    if (type == "float") {
        // A whole float such as 3.0f is written as 3 and parsed as an integer, so any JSON number
        // is taken here.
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
        int64_t ticks = Integer(*v, key);
        if (ticks < 0 || ticks > DateTime::MaxTicks) Bad("\"" + key + "\" is out of the date range");
        // A missing "k" leaves kind 0; a present one must be 0 to 2, checked before the cast to
        // DateTimeKind.
        int kind = 0;
        if (auto k = entry.find("k"); k != entry.end()) {
            if (!k->is_number_integer() || Integer(*k, key) < 0 || Integer(*k, key) > 2) Bad("\"" + key + "\" has a bad date kind");
            kind = static_cast<int>(Integer(*k, key));
        }
        return SaveValue(DateTime(ticks, static_cast<DateTimeKind>(kind)));
    }
    Bad("\"" + key + "\" has the unknown type \"" + type + "\"");
}

}  // namespace

SaveFileStore::SaveFileStore(std::string rootDirectory) : SaveFileStore(std::move(rootDirectory), Options()) {}

SaveFileStore::SaveFileStore(std::string rootDirectory, Options options)
    : m_root(std::move(rootDirectory)), m_options(std::move(options)) {
    // A leftover that cannot be removed (a read-only folder) is harmless: the next open tries again.
    try {
        if (!m_root.empty()) m_clearedLeftovers = Files::ClearTemporaryLeftovers(m_root);
    } catch (const FileError&) {
    }
}

std::string SaveFileStore::FullPath(std::string_view path) const { return Files::Combine(m_root, NormalizedKey(path)); }

// Replaces the whole cached set, including changes not yet stored. When there is no file, or when
// decoding throws, the cached set stays as it was.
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

// Encodes under the lock and writes after it, so the text is one consistent snapshot and a slow
// disk does not block the cache. A Save made once the lock is released waits for the next call.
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

// The cached set stays, so a later StoreCachedFile writes the file again.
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
    // Returned as a copy made under the lock, so it stays valid when another thread changes or
    // drops the entry.
    return value->second;
}

SaveValue SaveFileStore::Load(const std::string& key, const std::string& path) const {
    if (auto value = TryLoad(key, path)) return *value;
    throw SaveKeyNotFoundError(key, path);
}

// Does not look at the disk. For a file that is not cached this starts an empty set, and storing
// that replaces the file on disk with just the new keys, so call LoadIntoCache first where old
// values matter. An existing key is overwritten, even by another type.
void SaveFileStore::Save(const std::string& key, SaveValue value, const std::string& path) {
    std::string file = NormalizedKey(path);
    std::lock_guard lock(m_mutex);
    m_cache[file].insert_or_assign(key, std::move(value));
}

// Removing the last key leaves an empty set in the cache, so the file still counts as cached and
// can be stored.
bool SaveFileStore::DeleteKey(const std::string& key, const std::string& path) {
    std::string file = NormalizedKey(path);
    std::lock_guard lock(m_mutex);
    auto it = m_cache.find(file);
    return it != m_cache.end() && it->second.erase(key) > 0;
}

// The keys come in the map's sorted order; an uncached file and an empty one both give an empty
// list.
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
    // An uncached file gives a valid save text without values here, whereas StoreCachedFile writes
    // nothing for it.
    if (it == m_cache.end()) return EncodeValues(Values());
    return EncodeValues(it->second);
}

std::string SaveFileStore::EncodeValues(const Values& values) {
    constexpr std::string_view head = "{\"format\":\"outpost-save\",\"version\":1,\"values\":{";
    constexpr std::string_view tail = "\n}}\n";
    static_assert(c_version == 1, "the header above names the version");
    size_t bound = head.size() + tail.size();
    for (const auto& [key, value] : values) {
        // Covers comma and newline, the key, and 64 for the type wrapper with a number. A key "hp"
        // reserves 2 + 22 + 64 = 88 bytes, while its entry with the int 5 takes 23. A new type or
        // longer wrapper must still fit, because Writer does not check for room.
        bound += 2 + TextBound(key.size()) + 64;
        if (value.Type() == SaveValueType::String) bound += TextBound(value.Get<std::string>().size());
    }
    Writer out(bound);
    out.Put(head);
    bool first = true;
    for (const auto& [key, value] : values) {
        if (!first) out.Put(',');
        first = false;
        out.Put('\n');
        // Keys have no base64 form as text values do. A refused key has written nothing, so its
        // sanitized form starts at the same place and is the name it reads back under.
        if (!out.PutJsonString(key)) out.PutJsonString(Utf8::Sanitize(key));
        switch (value.Type()) {
            case SaveValueType::Bool:
                out.Put(value.Get<bool>() ? ":{\"t\":\"bool\",\"v\":true}"sv : ":{\"t\":\"bool\",\"v\":false}"sv);
                break;
            case SaveValueType::Int:
                out.Put(":{\"t\":\"int\",\"v\":"sv);
                out.PutInteger(value.Get<int32_t>());
                out.Put('}');
                break;
            case SaveValueType::Float:
                out.Put(":{\"t\":\"float\",\"v\":"sv);
                out.PutFloat(value.Get<float>());
                out.Put('}');
                break;
            case SaveValueType::String: {
                const std::string& text = value.Get<std::string>();
                out.Put(":{\"t\":\"str\","sv);
                out.Put("\"v\":"sv);
                if (!out.PutJsonString(text)) {
                    // Bytes that are not UTF-8 are kept exactly: drop the "v": just written.
                    out.Unput(4);
                    out.Put("\"b64\":\""sv);
                    out.Put(Base64::Encode(text));
                    out.Put('"');
                }
                out.Put('}');
                break;
            }
            case SaveValueType::Date: {
                const DateTime& date = value.Get<DateTime>();
                out.Put(":{\"t\":\"date\",\"v\":"sv);
                out.PutInteger(date.Ticks());
                out.Put(",\"k\":"sv);
                out.PutInteger(static_cast<int>(date.Kind()));
                out.Put('}');
                break;
            }
        }
    }
    out.Put(tail);
    return out.Take();
}

// All or nothing: one bad entry throws and no values are returned. Parser errors are recast as
// SaveFormatError, the type Decode catches to move the file aside.
SaveFileStore::Values SaveFileStore::DecodeText(const std::string& text) {
    Values values;
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        Bad(std::string("unreadable JSON: ") + e.what());
    }
    if (!document.is_object()) Bad("not a JSON object");
    auto format = document.find("format");
    if (format == document.end() || *format != c_format) Bad("not a save file");
    auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer() || version->get<int64_t>() != c_version) {
        Bad("unsupported version");
    }
    auto entries = document.find("values");
    if (entries == document.end() || !entries->is_object()) Bad("no values");
    for (auto it = entries->begin(); it != entries->end(); ++it) values.insert_or_assign(it.key(), DecodeValue(it.key(), it.value()));
    return values;
}

// Only SaveFormatError sends the file aside; other exceptions pass through and leave it in place.
// No return follows the catch because Quarantine does not return.
SaveFileStore::Values SaveFileStore::Decode(const std::string& path, const std::string& fullPath, const std::string& text) const {
    try {
        return DecodeText(text);
    } catch (const SaveFormatError& e) {
        Quarantine(path, fullPath, e.what());
    }
}

void SaveFileStore::Quarantine(const std::string& path, const std::string& fullPath, const std::string& reason) const {
    std::string stamp = DateTime::UtcNow().ToString("yyyyMMdd'-'HHmmss", CultureInfo::InvariantCulture());
    std::string aside = fullPath + ".corrupt-" + stamp;
    // The stamp is exact only to the second, so when its name is taken the next copy gets "-2",
    // then "-3".
    for (int n = 2; Files::Exists(aside); ++n) aside = fullPath + ".corrupt-" + stamp + "-" + std::to_string(n);
    // Moved before the throw, so the error can name where the file now lies. If Move itself
    // throws, that error goes out instead.
    Files::Move(fullPath, aside, false);
    throw CorruptSaveFileError(path, reason, aside);
}

}  // namespace platform
