#pragma once
// The random stage's builder as the level driver sees it: asked once while the level sets up
// its checkpoints, it lays its stages and the goal and hands back one checkpoint per stage in
// course order. The random-stage level implements it.
#include <vector>

class Checkpoint;

class IRandomStage {
public:
    virtual ~IRandomStage() = default;
    virtual std::vector<Checkpoint*> Init() = 0;
};
