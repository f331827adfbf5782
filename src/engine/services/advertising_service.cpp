/*
 * Records what the game tells the advertising service, and counts an advert as shown only when the
 * virtual isReady() allows it.
 */
#include "engine/services/advertising_service.h"

namespace velox {

void AdvertisingService::initialize(const std::string& gameId, bool testMode) {
    m_initialized = true;
    m_gameId = gameId;
    m_testMode = testMode;
}

void AdvertisingService::show() {
    if (isReady()) ++m_shown;
}

void AdvertisingService::setConsentMetaData(const std::string& category, const std::string& key, const std::string& value) {
    // Replacing in place keeps the entry's original position in the list.
    for (ConsentEntry& e : m_consent) {
        if (e.category == category && e.key == key) {
            e.value = value;
            return;
        }
    }
    m_consent.push_back(ConsentEntry{category, key, value});
}

} // namespace velox
