#pragma once

#include <functional>
#include <utility>

#include "sdk/foundation/Delegates/DelegateList.h"

namespace RavuvEvora::Tarsk {

// A value with a change event. `Equal` decides whether a new value is a change.
template <class T, class Equal = std::equal_to<T>>
class Observable {
public:
    using Handler = Nuvio::Sdk::Foundation::Delegate<T>;

    // Raised with the new value after every change.
    Nuvio::Sdk::Foundation::DelegateList<T> ValueChanged{"ValueChanged", "RavuvEvora.Tarsk.Observable"};

    Observable() : _value() {}
    explicit Observable(T value) : _value(std::move(value)) {}
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

    const T& Value() const { return _value; }

    // Stores the value and raises ValueChanged when it differs from the current one.
    bool SetValue(T value) {
        if (Equal{}(_value, value)) return false;
        _value = std::move(value);
        ValueChanged.Invoke(_value);
        return true;
    }

    // Adds the handler (an empty one is ignored) and, when asked, calls it at once with the
    // current value.
    void Subscribe(Handler onValueChanged, bool notifyOnSubscribe) {
        if (!onValueChanged) return;
        ValueChanged.Add(onValueChanged);
        if (notifyOnSubscribe) {
            try {
                onValueChanged(_value);
            } catch (...) {
                ValueChanged.ReportFailure(std::current_exception());
            }
        }
    }
    template <class O, class M>
    void Subscribe(O* target, M method, bool notifyOnSubscribe) {
        Subscribe(Handler(target, method), notifyOnSubscribe);
    }

    void Unsubscribe(const Handler& callback) { ValueChanged.Remove(callback); }
    template <class O, class M>
    void Unsubscribe(O* target, M method) {
        Unsubscribe(Handler(target, method));
    }

    operator T() const { return _value; }

private:
    T _value;
};

}  // namespace RavuvEvora::Tarsk
