#pragma once
// What SwapImageToggle needs from the button on its object: a way to be told about clicks. The
// UI's button component implements this (or an adapter component on the same object does).
#include <functional>

namespace Bramble {

class IToggleButton {
public:
    virtual ~IToggleButton() = default;
    virtual void AddClickListener(std::function<void()> listener) = 0;
};

}  // namespace Bramble
