#pragma once
// The lose popup as the player's controller waits on it: empty until the player has decided,
// then true to skip the checkpoint and false to retry it. The popup implements it.
#include <optional>

class ILosePopup {
public:
    virtual ~ILosePopup() = default;
    virtual std::optional<bool> IsSkip() const = 0;
};
