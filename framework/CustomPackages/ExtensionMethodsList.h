#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Debug.h"
#include "engine/Random.h"

namespace CustomPackages {

// Operations on a list. A check that fails logs an error and leaves the list unchanged.
class ExtensionMethodsList {
public:
    // Rotates by _Offset places: a positive offset brings the last _Offset elements, in
    // order, to the front; a negative one sends the first -_Offset elements to the end.
    template <class T>
    static void Shift(std::vector<T>* _list, int32_t _Offset) {
        if (_list == nullptr) {
            engine::Debug::LogError("Can't shift, the list is null");
            return;
        }
        const int64_t offset = _Offset;
        const int64_t magnitude = offset < 0 ? -offset : offset;
        const int64_t count = static_cast<int64_t>(_list->size());
        if (magnitude >= count) {
            engine::Debug::LogError("Can't shift, the list does not have enough elements");
            return;
        }
        if (offset > 0)
            std::rotate(_list->begin(), _list->end() - magnitude, _list->end());
        else if (offset < 0)
            std::rotate(_list->begin(), _list->begin() + magnitude, _list->end());
    }

    // For each index i from 0 in turn, swaps element i with the element at a random index
    // of the whole list. `_randomRange(min, maxExclusive)` draws the index.
    template <class T, class RandomRange>
    static void Shuffle(std::vector<T>* _list, RandomRange&& _randomRange) {
        if (_list == nullptr) {
            engine::Debug::LogError("Can't shuffle, the list is null");
            return;
        }
        for (size_t i = 0; i < _list->size(); ++i) {
            const auto count = static_cast<int32_t>(_list->size());
            const int32_t j = _randomRange(int32_t{0}, count);
            if (j < 0 || j >= count) continue;
            std::swap((*_list)[i], (*_list)[static_cast<size_t>(j)]);
        }
    }

    // The same with the engine's random generator.
    template <class T>
    static void Shuffle(std::vector<T>* _list) {
        Shuffle(_list, [](int32_t min, int32_t max) { return engine::Random::Range(min, max); });
    }

    // Exchanges two elements.
    template <class T>
    static void Swap(std::vector<T>* _list, int32_t _FirstIndex, int32_t _SecondIndex) {
        if (_list == nullptr) {
            engine::Debug::LogError("Can't swap indexes, the list is null");
            return;
        }
        const auto count = static_cast<int64_t>(_list->size());
        const int32_t largest = std::max(_FirstIndex, _SecondIndex);
        if (largest >= count) {
            engine::Debug::LogError("Can't swap indexes, the list is out of range : " + std::to_string(largest) +
                                    " > " + std::to_string(count));
            return;
        }
        const int32_t smallest = std::min(_FirstIndex, _SecondIndex);
        if (smallest < 0) {
            engine::Debug::LogError("Can't swap indexes, negative index : " + std::to_string(smallest));
            return;
        }
        std::swap((*_list)[static_cast<size_t>(_FirstIndex)], (*_list)[static_cast<size_t>(_SecondIndex)]);
    }

    // Exchanges the contents of the ranges [_BaseFirstIndex, _BaseSecondIndex) and
    // [_DestFirstIndex, _DestSecondIndex); the elements between them keep their order.
    // The ranges may differ in length; overlapping ranges are refused.
    template <class T>
    static void SwapRange(std::vector<T>* _list, int32_t _BaseFirstIndex, int32_t _BaseSecondIndex,
                          int32_t _DestFirstIndex, int32_t _DestSecondIndex) {
        if (_list == nullptr) {
            engine::Debug::LogError("Can't swap index range, the list is null");
            return;
        }
        const auto count = static_cast<int64_t>(_list->size());
        const int32_t largest = std::max({_BaseFirstIndex, _BaseSecondIndex, _DestFirstIndex, _DestSecondIndex});
        if (largest >= count) {
            engine::Debug::LogError("Can't swap index range, the list is out of range : " + std::to_string(largest) +
                                    " > " + std::to_string(count));
            return;
        }
        if (_BaseSecondIndex < _BaseFirstIndex || _DestSecondIndex < _DestFirstIndex) {
            engine::Debug::LogError(
                "Can't swap index range, baseFirstIndex < baseSecondIndex OR destFirstIndex < destSecondIndex");
            return;
        }
        const int32_t smallest = std::min(_BaseFirstIndex, _DestFirstIndex);
        if (smallest < 0) {
            engine::Debug::LogError("Can't swap index range, negative index : " + std::to_string(smallest));
            return;
        }
        if (_BaseFirstIndex == _DestFirstIndex && _BaseSecondIndex == _DestSecondIndex) return;
        // a = the earlier range, b = the later one; the result is prefix, b, middle, a, suffix.
        size_t a0 = static_cast<size_t>(_BaseFirstIndex), a1 = static_cast<size_t>(_BaseSecondIndex);
        size_t b0 = static_cast<size_t>(_DestFirstIndex), b1 = static_cast<size_t>(_DestSecondIndex);
        if (b0 < a0 || (b0 == a0 && b1 < a1)) {
            std::swap(a0, b0);
            std::swap(a1, b1);
        }
        if (a1 > b0) {
            engine::Debug::LogError("Can't swap index range, the ranges overlap");
            return;
        }
        auto& list = *_list;
        std::vector<T> result;
        result.reserve(list.size());
        auto take = [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i) result.push_back(std::move(list[i]));
        };
        take(0, a0);
        take(b0, b1);
        take(a1, b0);
        take(a0, a1);
        take(b1, list.size());
        list = std::move(result);
    }
};

}  // namespace CustomPackages
