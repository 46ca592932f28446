#pragma once
// Renders the skins' list pictures offscreen: each skin's model alone in an empty scene, lit
// from the front, framed by its bounds and matted onto a clear background.
//   characters  the whole figure from the front and a little to the side
//   backpacks   the pack alone, from behind and a little to the side (as it shows when worn)
//   pets        the pet alone, from the front and to the side
//   faces       the face on the first character's head, from the front
#include <memory>
#include <string>
#include <vector>

#include "game/data/SkinType.h"
#include "tools/thumbnail/Matte.h"

class RefData;

namespace thumbnail {

// One picture to make: the skin and the file it goes to.
struct AvatarJob {
    SkinType type = SkinType::Character;
    int id = 0;
    std::string model;  // template (characters, backpacks, pets) or material (faces); may be empty
    std::string name;   // "Character00": the file name without ".png"
};

// Every skin of the reference data, in kind order then id order.
std::vector<AvatarJob> AvatarJobs(const RefData& ref);

class AvatarStudio {
public:
    AvatarStudio();
    ~AvatarStudio();
    AvatarStudio(const AvatarStudio&) = delete;
    AvatarStudio& operator=(const AvatarStudio&) = delete;

    // Opens the offscreen GL context (`size` × `size` pixels) and the empty stage. False with
    // the reason when this machine cannot render.
    bool Open(int size, std::string& error);
    void Close();

    // The skin's picture. A backpack or pet without a model gets the "nothing" picture. False
    // with the reason when the model cannot be built or shows nothing.
    bool Render(const AvatarJob& job, Picture& out, std::string& error);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace thumbnail
