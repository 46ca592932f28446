#pragma once
// Every concrete record type of the game, by class name. Record types register themselves once
// (BRAMBLE_REGISTER_RECORD in BaseData.h), so tools and the development server can load and
// save any record as JSON text without code of their own per type.
#include <string>
#include <string_view>
#include <vector>

namespace Bramble {

// What a load found on disk, for callers that must tell a stored record from a default one.
enum class LoadOutcome {
    Stored,      // a valid stored record was read
    Missing,     // no record file, or an empty one
    Empty,       // the record holds no record text (too short, or no JSON after the sequence)
    Rejected,    // the sequence test failed (put back, edited, or from another device)
    Unreadable,  // the JSON could not be read
};

struct RecordType {
    std::string name;
    // Loads the stored record as the current record (BaseData<T>::Load) and returns it as
    // compact JSON; `outcome` tells whether it was stored or a default.
    std::string (*loadJson)(LoadOutcome* outcome);
    // The current record (loading it first if needed) as compact JSON.
    std::string (*cacheJson)();
    // Reads the JSON object over a default record of the type and saves it as the current
    // record. Throws DataFormatError before anything is written when the text does not fit.
    void (*saveJson)(std::string_view text);
    // Forgets the current record, so the next use loads it again (tests, tools).
    void (*resetCache)();
};

class RecordRegistry {
public:
    // Returns true so that it can initialise a namespace-scope constant. A second entry under
    // the same name replaces the first.
    static bool Add(const RecordType& type);
    static const RecordType* Find(std::string_view name);
    // Sorted by name.
    static std::vector<const RecordType*> All();
};

}  // namespace Bramble
