#pragma once
// The base of every row class of a design-data sheet: the rows of one class form one table,
// shared by the whole process, answered by predicate with a stated fall-back.
//
//     class RebirthSheet : public Gridmill::BaseSheet<RebirthSheet> {
//     public:
//         GRIDMILL_SHEET_NAME(RebirthSheet)
//         int level = 0;
//     };
//     const RebirthSheet* row = RebirthSheet::Get([](const RebirthSheet& r) { return r.level == 3; },
//                                                 Gridmill::ErrorReturn::LastValue);
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/lib/sheets/ErrorReturn.h"

// Declares the row class's name for log lines, spelled once, from the class name itself.
#define GRIDMILL_SHEET_NAME(ClassName)              \
    static constexpr std::string_view SheetName() { \
        return #ClassName;                          \
    }

namespace Gridmill {

template <class T>
class BaseSheet {
public:
    using Table = std::shared_ptr<std::vector<T>>;

    // The table of T in the sheet's row order; null until a table is installed. Rows handed out
    // by Get stay valid while their table is installed.
    static Table& Data() { return data; }

    // Installs the rows, but only a non-null table with at least one row: a failed or empty load
    // leaves the previous table in place.
    static void Init(Table rows) {
        if (rows != nullptr && !rows->empty()) data = std::move(rows);
    }

    // The first row, from the top, for which predicate holds; when none does, the fall-back
    // chosen by errorReturn. Without a table: the "not initialized" error and no row.
    template <std::predicate<const T&> Predicate>
    static const T* Get(Predicate&& predicate, ErrorReturn errorReturn) {
        if (data == nullptr) {
            LogNotInitialized();
            return nullptr;
        }
        for (const T& row : *data) {
            if (predicate(row)) return &row;
        }
        return GetErrorValue(errorReturn);
    }

    // The fall-back row: the first or the last row, or none. A table that is missing (logged as
    // for Get) or empty has no such row.
    static const T* GetErrorValue(ErrorReturn errorReturn) {
        if (errorReturn != ErrorReturn::FirstValue && errorReturn != ErrorReturn::LastValue) return nullptr;
        if (data == nullptr) {
            LogNotInitialized();
            return nullptr;
        }
        if (data->empty()) return nullptr;
        return errorReturn == ErrorReturn::LastValue ? &data->back() : &data->front();
    }

    static std::string NotInitializedText() {
        static_assert(
            requires {
                { T::SheetName() } -> std::convertible_to<std::string_view>;
            },
            "a sheet row class declares its name with GRIDMILL_SHEET_NAME(ClassName)");
        return "Array " + std::string(T::SheetName()) + " is not initialized.";
    }

private:
    static void LogNotInitialized() { engine::Log::Error(NotInitializedText()); }

    inline static Table data;
};

}  // namespace Gridmill
