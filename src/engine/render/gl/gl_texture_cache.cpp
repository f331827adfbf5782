/*
 * Hands out GL textures for named pictures, model pictures and font atlases, creating each on
 * first request and deleting them in the destructor. A result of 0 means there is nothing to
 * sample, and the caller chooses the fallback. Creating a texture leaves it bound on the active
 * unit, but a cache hit binds nothing, so callers have to bind the result themselves.
 */
#include "engine/render/gl/gl_texture_cache.h"

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/gl/gl_texture_setup.h"
#include "engine/render/model.h"

#include <stb_image.h>

#include <filesystem>

namespace velox {

GlTextureCache::GlTextureCache(Log& log, std::function<std::string(const std::string&)> resolve)
    : m_log(log), m_resolve(std::move(resolve)) {}

GlTextureCache::~GlTextureCache() {
    for (auto& [name, tex] : m_pictures) glDeleteTextures(1, &tex);
    for (auto& [id, tex] : m_atlases) glDeleteTextures(1, &tex);
    for (auto& [id, tex] : m_modelPictures) glDeleteTextures(1, &tex);
}

namespace {

GLuint uploadPicture(int w, int h, const unsigned char* pixels) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The minifying filter below reads mipmaps; without them the texture would be incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return tex;
}

} // namespace

GLuint GlTextureCache::modelPicture(const ModelPicture& picture) {
    if (picture.rgba.empty()) return 0;
    if (auto it = m_modelPictures.find(picture.id); it != m_modelPictures.end()) return it->second;
    const GLuint tex = uploadPicture(picture.width, picture.height, picture.rgba.data());
    m_modelPictures[picture.id] = tex;
    return tex;
}

GLuint GlTextureCache::picture(const std::string& name) {
    if (name.empty() || m_missing.count(name)) return 0;
    if (auto it = m_pictures.find(name); it != m_pictures.end()) return it->second;
    std::string path = m_resolve(name);
    // The name is tried as a path first, then as a short name: "coin" becomes "images/coin.png".
    if (!std::filesystem::exists(path)) path = m_resolve("images/" + name + ".png");
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file holds, as uploadPicture()
    // expects; n receives the file's own channel count.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!pixels) {
        m_log.warning("picture '{}' could not be read ({}); drawn as plain colour", name, path);
        // Remembering the failure spares later draws the disk access and a repeated warning.
        m_missing.insert(name);
        return 0;
    }
    const GLuint tex = uploadPicture(w, h, pixels);
    stbi_image_free(pixels);
    m_pictures[name] = tex;
    return tex;
}

GLuint GlTextureCache::atlas(const FontAtlas& atlas) {
    if (atlas.pixels.empty()) return 0;
    // The id alone decides a hit, so changed pixels need a new id to be uploaded.
    if (auto it = m_atlases.find(atlas.id); it != m_atlases.end()) return it->second;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Rows hold one byte per texel. Under GL's default alignment of 4, a width of 5 would be read
    // as rows of 8 bytes and skew the glyphs.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.pixels.data());
    smoothClampedTexture2D();
    m_atlases[atlas.id] = tex;
    return tex;
}

} // namespace velox
