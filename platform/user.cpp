/*
 * Applies gettext's order of language settings to four values passed in as optional strings, so
 * the rule is kept apart from the environment and can be given any values. An empty setting counts
 * as unset, and the message locale, when any, always ends the list.
 */
#include "platform/user.h"

namespace platform {
namespace {

bool isSet(const std::optional<std::string>& setting) {
    return setting && !setting->empty();
}

}  // namespace

std::vector<std::string> gettextLanguages(const std::optional<std::string>& language,
                                          const std::optional<std::string>& lcAll,
                                          const std::optional<std::string>& lcMessages,
                                          const std::optional<std::string>& lang) {
    std::optional<std::string> locale;
    for (const auto* setting : {&lcAll, &lcMessages, &lang}) {
        if (isSet(*setting)) {
            locale = *setting;
            break;
        }
    }
    // A C or POSIX locale returns no languages at all, so LANGUAGE is dropped too.
    if (locale && (*locale == "C" || *locale == "POSIX")) return {};
    std::vector<std::string> languages;
    if (isSet(language)) {
        std::size_t start = 0;
        // Splits on colons and skips empty pieces: "ca::es:" gives "ca" and "es"; after the last
        // piece start passes the size and the loop ends.
        while (start <= language->size()) {
            const std::size_t colon = std::min(language->find(':', start), language->size());
            if (colon > start) languages.push_back(language->substr(start, colon - start));
            start = colon + 1;
        }
    }
    if (locale) languages.push_back(*locale);
    return languages;
}

}  // namespace platform
