#pragma once
// Pictures of content/textures/ for the UI's sprites. A picture's content name is its path
// under that folder without ".png" ("avatars/Character00"); every part of the name must be a
// plain file name, so content cannot reach outside the folder. Pictures are read once and kept;
// with a GPU each becomes a texture, headless only its size is known (read from the file's header,
// as nothing is drawn).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/TextureHandle.h"

namespace engine {

struct Picture {
    std::string name;       // the content name it was loaded by
    Vector2 size;           // pixels; zero when the picture could not be read
    TextureHandle texture;  // empty headless
};

class TextureLibrary {
public:
    // Whether `name` is a content name as described above.
    static bool IsValidName(std::string_view name);
    // Decodes a PNG file into RGBA (top row first). False with the reason when the file is
    // missing or not a picture.
    static bool ReadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height,
                        std::string& error);
    // The named picture (name, native size, texture with a GPU). A bad name or a missing or
    // broken file is logged once and gives a picture with only the name, which images draw as
    // their colour. The kept picture itself: good until Clear.
    static const Picture& Load(const std::string& name);
    // Forgets every picture and frees the textures (the GL context is going away); pictures
    // handed out before are gone with them.
    static void Clear();
};

}  // namespace engine
