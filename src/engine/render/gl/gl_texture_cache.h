#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace velox {

class Log;
struct FontAtlas;
struct ModelPicture;

/// Pictures by name (PNG files under the content folder, read with stb_image) and font
/// atlases by id, each uploaded once. A picture that cannot be read is reported once and
/// drawn as plain colour.
class GlTextureCache {
public:
    /// `resolve` turns a picture name into a file path.
    GlTextureCache(Log& log, std::function<std::string(const std::string&)> resolve);
    ~GlTextureCache();
    /// The picture's texture, or 0 when it cannot be read.
    GLuint picture(const std::string& name);
    GLuint atlas(const FontAtlas& atlas);
    /// A picture that came with a model.
    GLuint modelPicture(const ModelPicture& picture);

private:
    Log& m_log;
    std::function<std::string(const std::string&)> m_resolve;
    std::unordered_map<std::string, GLuint> m_pictures;
    std::unordered_set<std::string> m_missing;
    std::unordered_map<std::uint64_t, GLuint> m_atlases;
    std::unordered_map<std::uint64_t, GLuint> m_modelPictures;
};

} // namespace velox
