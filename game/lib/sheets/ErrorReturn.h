#pragma once

namespace Gridmill {

// What a sheet look-up gives when no row matches.
enum class ErrorReturn {
    Null = 0,        // no row
    FirstValue = 1,  // the first row of the table
    LastValue = 2,   // the last row of the table
};

}  // namespace Gridmill
