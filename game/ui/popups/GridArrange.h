#pragma once
// Lays out the children of this rectangle in rows of equal cells, left to right and top down,
// as many to a row as its width holds (centred), and sets its own height to the rows: the
// content of a scroll view whose entries are made at run time.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class GridArrange : public engine::Component {
public:
    engine::Vector2 cellSize{200, 220};  // canvas units
    engine::Vector2 spacing{20, 20};
    engine::Vector2 padding{20, 20};  // left and right, top and bottom

    // Columns that fit `width`, at least one.
    int ColumnsFor(float width) const;
    void Arrange();
    void LateUpdate() override;

private:
    int arrangedCount = -1;
    float arrangedWidth = -1;
};
