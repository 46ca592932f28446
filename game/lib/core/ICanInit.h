#pragma once
// Something that is set up once, on first use, rather than in its constructor.
namespace Bramble {

class ICanInit {
public:
    virtual ~ICanInit() = default;
    virtual void Init() = 0;
};

}  // namespace Bramble
