#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/FieldVisitor.h"
#include "engine/JsonUtility.h"

namespace CustomPackages {

// Reading and writing JSON arrays and files around the engine's JSON utility. Arrays travel
// inside the envelope {"array": [...]}. Writing is always pretty-printed. Malformed text
// or a file that cannot be read or written is logged as an error; a read then yields the
// same as a missing file (an empty list or a newly made T).
class JsonHelper {
public:
    template <class T>
    class Wrapper {
    public:
        std::vector<T> array;

        void Fields(engine::FieldVisitor& v) {
            v.Field("array", array);
        }
    };

    // Reads a bare JSON array such as "[1,2]".
    template <class T>
    static std::vector<T> FromJsonArray(std::string_view json) {
        return FromJsonArrayWithWrapper<T>("{ \"array\": " + std::string(json) + "}");
    }

    // Reads an array from its envelope {"array": [...]}.
    template <class T>
    static std::vector<T> FromJsonArrayWithWrapper(std::string_view json) {
        Wrapper<T> wrapper;
        if (!TryParse(json, wrapper, "array")) return {};
        return std::move(wrapper.array);
    }

    template <class T>
    static std::string ToJsonArray(const std::vector<T>& array) {
        Wrapper<T> wrapper;
        wrapper.array = array;
        return engine::JsonUtility::ToJson(wrapper, true);
    }

    template <class T>
    static T Load(const std::string& _filePath) {
        T item{};
        std::string text;
        if (!ReadFile(_filePath, text)) return item;
        TryParse(text, item, _filePath);
        return item;
    }

    template <class T>
    static std::vector<T> LoadArray(const std::string& _filePath) {
        std::string text;
        if (!ReadFile(_filePath, text)) return {};
        Wrapper<T> wrapper;
        if (!TryParse(text, wrapper, _filePath)) return {};
        return std::move(wrapper.array);
    }

    template <class T>
    static void Save(const std::string& _filePath, const T& _item, bool append) {
        WriteFile(_filePath, engine::JsonUtility::ToJson(_item, true), append);
    }

    template <class T>
    static void SaveArray(const std::string& _filePath, const std::vector<T>& array, bool append) {
        WriteFile(_filePath, ToJsonArray(array), append);
    }

private:
    // False (and nothing read) when the file does not exist; an unreadable file is logged.
    static bool ReadFile(const std::string& path, std::string& text);
    static void WriteFile(const std::string& path, const std::string& text, bool append);
    static void LogParseError(std::string_view source, std::string_view reason);

    template <class T>
    static bool TryParse(std::string_view text, T& target, std::string_view source) {
        try {
            engine::JsonUtility::FromJsonOverwrite(text, target);
            return true;
        } catch (const engine::JsonUtilityError& e) {
            LogParseError(source, e.what());
            target = T{};
            return false;
        }
    }
};

}  // namespace CustomPackages
