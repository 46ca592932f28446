#pragma once
// Field lists for plain records, without tying the record headers to any serialiser:
//
//     struct UserLevelData {
//         std::string name;
//         int cp = 0;
//         BRAMBLE_FIELDS(name, cp)
//     };
//
// generates `VisitFields(v)` (const and non-const) that calls `v("name", name)` then
// `v("cp", cp)`: the persistent fields under their declared names, in declaration order.
// Fields left out of the list are not stored.

#define BRAMBLE_FIELDS_PARENS ()
#define BRAMBLE_FIELDS_EXPAND(...) \
    BRAMBLE_FIELDS_EXPAND3(        \
        BRAMBLE_FIELDS_EXPAND3(BRAMBLE_FIELDS_EXPAND3(BRAMBLE_FIELDS_EXPAND3(__VA_ARGS__))))
#define BRAMBLE_FIELDS_EXPAND3(...) \
    BRAMBLE_FIELDS_EXPAND2(         \
        BRAMBLE_FIELDS_EXPAND2(BRAMBLE_FIELDS_EXPAND2(BRAMBLE_FIELDS_EXPAND2(__VA_ARGS__))))
#define BRAMBLE_FIELDS_EXPAND2(...) \
    BRAMBLE_FIELDS_EXPAND1(         \
        BRAMBLE_FIELDS_EXPAND1(BRAMBLE_FIELDS_EXPAND1(BRAMBLE_FIELDS_EXPAND1(__VA_ARGS__))))
#define BRAMBLE_FIELDS_EXPAND1(...) __VA_ARGS__

#define BRAMBLE_FIELDS_FOR_EACH(macro, ...) \
    __VA_OPT__(BRAMBLE_FIELDS_EXPAND(BRAMBLE_FIELDS_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define BRAMBLE_FIELDS_FOR_EACH_HELPER(macro, first, ...) \
    macro(first) __VA_OPT__(BRAMBLE_FIELDS_FOR_EACH_AGAIN BRAMBLE_FIELDS_PARENS(macro, __VA_ARGS__))
#define BRAMBLE_FIELDS_FOR_EACH_AGAIN() BRAMBLE_FIELDS_FOR_EACH_HELPER

#define BRAMBLE_FIELDS_VISIT_ONE(field) visitor(#field, field);

#define BRAMBLE_FIELDS(...)                                            \
    template <class BrambleVisitor>                                    \
    void VisitFields(BrambleVisitor&& visitor) {                       \
        BRAMBLE_FIELDS_FOR_EACH(BRAMBLE_FIELDS_VISIT_ONE, __VA_ARGS__) \
    }                                                                  \
    template <class BrambleVisitor>                                    \
    void VisitFields(BrambleVisitor&& visitor) const {                 \
        BRAMBLE_FIELDS_FOR_EACH(BRAMBLE_FIELDS_VISIT_ONE, __VA_ARGS__) \
    }
