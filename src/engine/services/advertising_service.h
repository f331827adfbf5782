#pragma once

#include <string>
#include <vector>

namespace velox {

/// One consent entry handed to the advertising service: a category, a key and a value,
/// all text ("gdpr", "consent", "true").
struct ConsentEntry {
    std::string category;
    std::string key;
    std::string value;
};

/// The full-screen advertising service as the game sees it: started once with the
/// game's identifier, asked whether an advert is ready, asked to show one, and told the
/// player's consent. This one never has an advert ready, so it never shows anything;
/// it remembers what it was told, which is all a later network service needs to know.
/// Reached through the Application.
class AdvertisingService {
public:
    virtual ~AdvertisingService() = default;

    /// Starts the service for this game identifier; `testMode` asks for test adverts.
    /// Later calls may follow at once.
    virtual void initialize(const std::string& gameId, bool testMode);
    /// Whether an advert of the default placement can be shown now (never waits).
    virtual bool isReady() const { return false; }
    /// Shows an advert of the default placement; nothing when none is ready.
    virtual void show();
    /// Passes one consent entry on (kept in order; a later entry with the same category
    /// and key replaces the earlier one).
    virtual void setConsentMetaData(const std::string& category, const std::string& key, const std::string& value);

    bool initialized() const { return m_initialized; }
    const std::string& gameId() const { return m_gameId; }
    bool testMode() const { return m_testMode; }
    const std::vector<ConsentEntry>& consent() const { return m_consent; }
    /// Number of adverts shown so far.
    int shownCount() const { return m_shown; }

protected:
    int m_shown = 0;

private:
    bool m_initialized = false;
    std::string m_gameId;
    bool m_testMode = false;
    std::vector<ConsentEntry> m_consent;
};

} // namespace velox
