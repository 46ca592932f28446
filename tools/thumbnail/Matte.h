#pragma once
// Picture arithmetic for the avatars: a see-through picture from two renders of the same view
// (one over black, one over white), and the picture for a skin that has no model.
#include <cstdint>
#include <vector>

namespace thumbnail {

// RGBA pixels, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Where the two renders differ, the background showed through: the difference is the lack of
// coverage, and the colour over black divided by the coverage is the surface's own colour.
// Both renders must have the same size; throws engine::ArgumentException otherwise.
Picture MatteFromBackgrounds(const Picture& overBlack, const Picture& overWhite);

// A soft grey ring with a slash across it on a clear background: "nothing worn".
Picture NonePicture(int size);

// Whether any pixel is at least partly covered.
bool HasCoverage(const Picture& picture);

}  // namespace thumbnail
