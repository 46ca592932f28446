/*
 * Loads PNG pictures by name from the content folder and keeps them until Clear. Load looks in the
 * cache first, then checks the name and builds the path. With a GPU it decodes the file and
 * uploads a texture; without one it reads just the size from the header. The render system calls
 * Clear while the GL context still exists, after which the next Load reads the file again.
 */
#include "engine/render/TextureLibrary.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/RenderSystem.h"

// This library's own copy of the PNG reader; static so it never clashes with another copy.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace engine {
namespace {

struct Entry {
    Picture picture;
    GLuint texture = 0;
};

std::map<std::string, Entry>& Cache() {
    static std::map<std::string, Entry> cache;
    return cache;
}

GLuint Upload(const std::vector<uint8_t>& rgba, int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // This filter reads mipmaps, so the texture would be incomplete without the glGenerateMipmap
    // call below. It also means this function needs a current GL context.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

}  // namespace

bool TextureLibrary::IsValidName(std::string_view name) {
    if (name.empty()) return false;
    size_t start = 0;
    // The test is <= so that an empty last part is seen: "ui/" has size 3, the second round starts
    // at 3, and the empty part is refused. "ui/coin" passes both parts and stops at 8, past its
    // size of 7.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string_view::npos ||
            part.find('\0') != std::string_view::npos)
            return false;
        start = end + 1;
    }
    return true;
}

bool TextureLibrary::ReadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height,
                             std::string& error) {
    int channels = 0;
    // The last argument asks for four channels whatever the file holds, which is why the copy
    // below takes width * height * 4 bytes.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
        return false;
    }
    rgba.assign(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
}

const Picture& TextureLibrary::Load(const std::string& name) {
    auto& cache = Cache();
    if (auto found = cache.find(name); found != cache.end()) return found->second.picture;
    // The entry is made before anything can fail, so a bad picture is cached too: its error is
    // logged once and later calls return it with no texture. Map entries do not move when others
    // are added, so the returned reference holds until Clear.
    Entry& entry = cache[name];
    entry.picture.name = name;
    if (!IsValidName(name)) {
        Log::Error("Picture '" + name + "' not loaded: not a content name");
        return entry.picture;
    }
    std::string path = Paths::ContentPath() + "/textures/" + name + ".png";
    int width = 0, height = 0;
    std::string error;
    if (!RenderSystem::HasGpu()) {
        // Nothing is drawn: the size is all that is needed, and the header holds it.
        int channels = 0;
        if (!stbi_info(path.c_str(), &width, &height, &channels)) {
            error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
            Log::Error("Picture '" + name + "' not loaded: " + path + ": " + error);
            return entry.picture;
        }
        entry.picture.size = Vector2(static_cast<float>(width), static_cast<float>(height));
        return entry.picture;
    }
    std::vector<uint8_t> rgba;
    if (!ReadPng(path, rgba, width, height, error)) {
        Log::Error("Picture '" + name + "' not loaded: " + path + ": " + error);
        return entry.picture;
    }
    entry.picture.size = Vector2(static_cast<float>(width), static_cast<float>(height));
    entry.texture = Upload(rgba, width, height);
    entry.picture.texture = TextureHandle::FromBackend(entry.texture);
    return entry.picture;
}

void TextureLibrary::Clear() {
    // Pictures loaded without a GPU have texture 0, so clearing them makes no GL call.
    for (auto& [name, entry] : Cache())
        if (entry.texture) glDeleteTextures(1, &entry.texture);
    Cache().clear();
}

}  // namespace engine
