/*
 * Places the children on a grid and fits the height to the rows. LateUpdate compares the child
 * count and width with those of the last Arrange and lays out again only when one has changed.
 */
#include "game/ui/popups/GridArrange.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

int GridArrange::ColumnsFor(float width) const {
    float step = cellSize.x + spacing.x;
    if (step <= 0) return 1;
    // n cells have only n - 1 gaps, so one spacing is added before dividing. With the default
    // sizes a width of 700 gives (700 - 40 + 20) / 220 = 3.09, so 3 columns.
    return std::max(1, static_cast<int>(std::floor((width - 2 * padding.x + spacing.x) / step)));
}

void GridArrange::LateUpdate() {
    auto* own = GetComponent<engine::RectTransform>();
    if (!own) return;
    float width = own->Rect().width;
    if (width <= 0) return;  // not laid out yet
    int count = GetTransform().ChildCount();
    // Changes under half a unit are ignored. Cell size, spacing and padding are not compared, so
    // after changing them Arrange must be called directly.
    if (count == arrangedCount && std::abs(width - arrangedWidth) < 0.5f) return;
    Arrange();
}

void GridArrange::Arrange() {
    auto* own = GetComponent<engine::RectTransform>();
    if (!own) return;
    float width = own->Rect().width;
    int count = GetTransform().ChildCount();
    int columns = ColumnsFor(width);
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    int rows = (count + columns - 1) / columns;
    float used = columns * cellSize.x + (columns - 1) * spacing.x;
    // Centres the block but never cuts into the padding: 3 default columns use 640 of 700, leaving
    // 30 on the left.
    float left = std::max(padding.x, (width - used) / 2);
    for (int i = 0; i < count; ++i) {
        auto* cell = GetTransform().GetChild(i)->GetGameObject().GetComponent<engine::RectTransform>();
        if (!cell) continue;
        int row = i / columns, column = i % columns;
        // Positions are measured from the parent's top left corner to the cell's centre, hence the
        // half cells and the negative y.
        cell->anchorMin = cell->anchorMax = {0, 1};
        cell->pivot = {0.5f, 0.5f};
        cell->anchoredPosition = {left + column * (cellSize.x + spacing.x) + cellSize.x / 2,
                                  -(padding.y + row * (cellSize.y + spacing.y) + cellSize.y / 2)};
    }
    float height = 2 * padding.y + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    own->sizeDelta = {own->sizeDelta.x, height};
    arrangedCount = count;
    arrangedWidth = width;
}
