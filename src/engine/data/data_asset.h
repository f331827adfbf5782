#pragma once

#include <string>

namespace velox {

class Describe;

/// Declares a data asset class for the registry (like VELOX_COMPONENT).
#define VELOX_ASSET(Type)                                                                      \
public:                                                                                        \
    static constexpr const char* kTypeName = #Type;                                            \
    const char* typeName() const override { return kTypeName; }                                \
    [[maybe_unused]] static void describe(::velox::Describe& d);                                                \
                                                                                               \
private:

/// Designer data shared read-only at run time: loaded once from a JSON file of
/// `content/assets/` and referenced by path from scenes, templates and other assets.
class DataAsset {
public:
    virtual ~DataAsset() = default;
    virtual const char* typeName() const = 0;
    /// The file it was loaded from, relative to the content folder.
    const std::string& assetPath() const { return m_assetPath; }
    void setAssetPath(std::string path) { m_assetPath = std::move(path); }

private:
    std::string m_assetPath;
};

} // namespace velox
