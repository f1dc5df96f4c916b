/*
 * Maps an enumeration's values to their names and back through a small table that a macro fills
 * from the list of names. OUTPOST_ENUM_NAMES counts its arguments, picks the expansion macro for
 * that count and gets one value and name pair for each argument, in the order written. The pairs
 * go into a static table inside a generated function, built on the first call and shared by later
 * ones. That function takes the enumeration by value just so that overload lookup can find it by
 * type; the value is not used.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The names of an enumeration's values, so content and JSON can write them by name
// ("LOADING") as well as by number. Declare them next to the enumeration, in the same
// namespace, with OUTPOST_ENUM_NAMES:
//
//   enum class GamePhase { INITIALIZE = 0, LOADING = 1, GAME = 4 };
//   OUTPOST_ENUM_NAMES(GamePhase, INITIALIZE, LOADING, GAME)
//
// For an enumeration nested in a class, put the macro after the class, at namespace
// scope, with the qualified name: OUTPOST_ENUM_NAMES(NeedCurrency::Need, A, B).
// Enumerations without names are read and written by number only.
class EnumNameTable {
public:
    // The entries are copied into the vector but the names are only views, so their text must
    // outlive the table. The macro passes string literals, which last for the whole program.
    // Values are widened to int64_t so that one table type serves enumerations of different
    // underlying types.
    EnumNameTable(std::initializer_list<std::pair<int64_t, std::string_view>> entries) : m_entries(entries) {}

    // False when no value has that name (names are case-sensitive).
    bool ValueOf(std::string_view name, int64_t& value) const {
        // On failure the output value is left as the caller set it. If a name is listed twice, the
        // first entry wins.
        for (const auto& [v, n] : m_entries) {
            if (n == name) {
                value = v;
                return true;
            }
        }
        return false;
    }
    // The name of a value, or "" when it has none.
    std::string_view NameOf(int64_t value) const {
        // Where two names share a value, the one listed first is returned, so it is the name that
        // gets written; ValueOf still accepts both. For the GamePhase example, 4 gives "GAME".
        for (const auto& [v, n] : m_entries)
            if (v == value) return n;
        return {};
    }
    // Entries come in the order they were declared, not sorted by value. The reference is good for
    // as long as the table lives.
    const std::vector<std::pair<int64_t, std::string_view>>& Entries() const { return m_entries; }

private:
    // Values may have gaps, such as 0, 1 and 4, so lookups search by content and never use a value
    // as an index.
    std::vector<std::pair<int64_t, std::string_view>> m_entries;
};

}  // namespace engine

// ---- OUTPOST_ENUM_NAMES(Type, Value...) : up to 64 values ----
#define OUTPOST_EN_ENTRY(Type, v) {static_cast<int64_t>(Type::v), #v},
// Ends the chain below. Each entry carries its own trailing comma, so entries can simply follow
// one another; the comma after the last one is allowed in a braced list.
#define OUTPOST_EN_E1(T, a) OUTPOST_EN_ENTRY(T, a)
// A macro cannot expand itself again, so there is one macro for each count, which emits its first
// value and hands the rest to the next lower one. With INITIALIZE, LOADING, GAME, the macro for 3
// emits INITIALIZE, the one for 2 emits LOADING and the one for 1 emits GAME. A value whose name
// is also a defined macro would be replaced before it is turned into text, so such names cannot be
// used.
#define OUTPOST_EN_E2(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E1(T, __VA_ARGS__)
#define OUTPOST_EN_E3(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E2(T, __VA_ARGS__)
#define OUTPOST_EN_E4(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E3(T, __VA_ARGS__)
#define OUTPOST_EN_E5(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E4(T, __VA_ARGS__)
#define OUTPOST_EN_E6(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E5(T, __VA_ARGS__)
#define OUTPOST_EN_E7(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E6(T, __VA_ARGS__)
#define OUTPOST_EN_E8(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E7(T, __VA_ARGS__)
#define OUTPOST_EN_E9(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E8(T, __VA_ARGS__)
#define OUTPOST_EN_E10(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E9(T, __VA_ARGS__)
#define OUTPOST_EN_E11(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E10(T, __VA_ARGS__)
#define OUTPOST_EN_E12(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E11(T, __VA_ARGS__)
#define OUTPOST_EN_E13(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E12(T, __VA_ARGS__)
#define OUTPOST_EN_E14(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E13(T, __VA_ARGS__)
#define OUTPOST_EN_E15(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E14(T, __VA_ARGS__)
#define OUTPOST_EN_E16(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E15(T, __VA_ARGS__)
#define OUTPOST_EN_E17(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E16(T, __VA_ARGS__)
#define OUTPOST_EN_E18(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E17(T, __VA_ARGS__)
#define OUTPOST_EN_E19(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E18(T, __VA_ARGS__)
#define OUTPOST_EN_E20(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E19(T, __VA_ARGS__)
#define OUTPOST_EN_E21(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E20(T, __VA_ARGS__)
#define OUTPOST_EN_E22(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E21(T, __VA_ARGS__)
#define OUTPOST_EN_E23(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E22(T, __VA_ARGS__)
#define OUTPOST_EN_E24(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E23(T, __VA_ARGS__)
#define OUTPOST_EN_E25(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E24(T, __VA_ARGS__)
#define OUTPOST_EN_E26(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E25(T, __VA_ARGS__)
#define OUTPOST_EN_E27(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E26(T, __VA_ARGS__)
#define OUTPOST_EN_E28(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E27(T, __VA_ARGS__)
#define OUTPOST_EN_E29(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E28(T, __VA_ARGS__)
#define OUTPOST_EN_E30(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E29(T, __VA_ARGS__)
#define OUTPOST_EN_E31(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E30(T, __VA_ARGS__)
#define OUTPOST_EN_E32(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E31(T, __VA_ARGS__)
#define OUTPOST_EN_E33(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E32(T, __VA_ARGS__)
#define OUTPOST_EN_E34(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E33(T, __VA_ARGS__)
#define OUTPOST_EN_E35(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E34(T, __VA_ARGS__)
#define OUTPOST_EN_E36(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E35(T, __VA_ARGS__)
#define OUTPOST_EN_E37(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E36(T, __VA_ARGS__)
#define OUTPOST_EN_E38(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E37(T, __VA_ARGS__)
#define OUTPOST_EN_E39(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E38(T, __VA_ARGS__)
#define OUTPOST_EN_E40(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E39(T, __VA_ARGS__)
#define OUTPOST_EN_E41(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E40(T, __VA_ARGS__)
#define OUTPOST_EN_E42(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E41(T, __VA_ARGS__)
#define OUTPOST_EN_E43(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E42(T, __VA_ARGS__)
#define OUTPOST_EN_E44(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E43(T, __VA_ARGS__)
#define OUTPOST_EN_E45(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E44(T, __VA_ARGS__)
#define OUTPOST_EN_E46(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E45(T, __VA_ARGS__)
#define OUTPOST_EN_E47(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E46(T, __VA_ARGS__)
#define OUTPOST_EN_E48(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E47(T, __VA_ARGS__)
#define OUTPOST_EN_E49(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E48(T, __VA_ARGS__)
#define OUTPOST_EN_E50(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E49(T, __VA_ARGS__)
#define OUTPOST_EN_E51(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E50(T, __VA_ARGS__)
#define OUTPOST_EN_E52(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E51(T, __VA_ARGS__)
#define OUTPOST_EN_E53(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E52(T, __VA_ARGS__)
#define OUTPOST_EN_E54(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E53(T, __VA_ARGS__)
#define OUTPOST_EN_E55(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E54(T, __VA_ARGS__)
#define OUTPOST_EN_E56(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E55(T, __VA_ARGS__)
#define OUTPOST_EN_E57(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E56(T, __VA_ARGS__)
#define OUTPOST_EN_E58(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E57(T, __VA_ARGS__)
#define OUTPOST_EN_E59(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E58(T, __VA_ARGS__)
#define OUTPOST_EN_E60(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E59(T, __VA_ARGS__)
#define OUTPOST_EN_E61(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E60(T, __VA_ARGS__)
#define OUTPOST_EN_E62(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E61(T, __VA_ARGS__)
#define OUTPOST_EN_E63(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E62(T, __VA_ARGS__)
// The longest list supported. Raising the limit takes three changes that must agree: a further
// macro here, a further numbered parameter in OUTPOST_EN_PICK and the new macro at the head of the
// list in OUTPOST_EN_ALL.
#define OUTPOST_EN_E64(T, a, ...) OUTPOST_EN_ENTRY(T, a) OUTPOST_EN_E63(T, __VA_ARGS__)
// Yields its 65th argument, whatever the first 64 are. The trailing dots take up what is left
// over, which grows with the number of values.
#define OUTPOST_EN_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, \
                        _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38,  \
                        _39, _40, _41, _42, _43, _44, _45, _46, _47, _48, _49, _50, _51, _52, _53, _54, _55, _56,  \
                        _57, _58, _59, _60, _61, _62, _63, _64, N, ...)                                            \
    N
// The values stand in front of the macro names and push them to the right, so the 65th argument is
// the macro for exactly that many values. With 3 values, the macro for 64 sits at position 4 and
// the one for 3 at position 65. This works only while the names run down from 64 to 1 without a
// gap. The chosen macro is then called with the type and the values. With more than 64 values,
// position 65 holds a value's name instead and the result does not compile.
#define OUTPOST_EN_ALL(T, ...)                                                                                      \
    OUTPOST_EN_PICK(__VA_ARGS__, OUTPOST_EN_E64, OUTPOST_EN_E63, OUTPOST_EN_E62, OUTPOST_EN_E61, OUTPOST_EN_E60,    \
                    OUTPOST_EN_E59, OUTPOST_EN_E58, OUTPOST_EN_E57, OUTPOST_EN_E56, OUTPOST_EN_E55, OUTPOST_EN_E54, \
                    OUTPOST_EN_E53, OUTPOST_EN_E52, OUTPOST_EN_E51, OUTPOST_EN_E50, OUTPOST_EN_E49, OUTPOST_EN_E48, \
                    OUTPOST_EN_E47, OUTPOST_EN_E46, OUTPOST_EN_E45, OUTPOST_EN_E44, OUTPOST_EN_E43, OUTPOST_EN_E42, \
                    OUTPOST_EN_E41, OUTPOST_EN_E40, OUTPOST_EN_E39, OUTPOST_EN_E38, OUTPOST_EN_E37, OUTPOST_EN_E36, \
                    OUTPOST_EN_E35, OUTPOST_EN_E34, OUTPOST_EN_E33, OUTPOST_EN_E32, OUTPOST_EN_E31, OUTPOST_EN_E30, \
                    OUTPOST_EN_E29, OUTPOST_EN_E28, OUTPOST_EN_E27, OUTPOST_EN_E26, OUTPOST_EN_E25, OUTPOST_EN_E24, \
                    OUTPOST_EN_E23, OUTPOST_EN_E22, OUTPOST_EN_E21, OUTPOST_EN_E20, OUTPOST_EN_E19, OUTPOST_EN_E18, \
                    OUTPOST_EN_E17, OUTPOST_EN_E16, OUTPOST_EN_E15, OUTPOST_EN_E14, OUTPOST_EN_E13, OUTPOST_EN_E12, \
                    OUTPOST_EN_E11, OUTPOST_EN_E10, OUTPOST_EN_E9, OUTPOST_EN_E8, OUTPOST_EN_E7, OUTPOST_EN_E6,     \
                    OUTPOST_EN_E5, OUTPOST_EN_E4, OUTPOST_EN_E3, OUTPOST_EN_E2, OUTPOST_EN_E1)                      \
    (T, __VA_ARGS__)

// Found by argument-dependent lookup from the field visitor.
#define OUTPOST_ENUM_NAMES(Type, ...)                                                     \
    [[maybe_unused]] inline const ::engine::EnumNameTable& OutpostEnumNames(Type) {       \
        static const ::engine::EnumNameTable table{OUTPOST_EN_ALL(Type, __VA_ARGS__)};   \
        return table;                                                                     \
    }
