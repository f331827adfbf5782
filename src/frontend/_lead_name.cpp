#include "frontend/_lead_name.h"

#include "engine/data/describe.h"

void _LeadName::describe(velox::Describe& d) {
    d.field("Names", &_LeadName::Names);
    d.field("Score", &_LeadName::Score);
    d.field("Minutes", &_LeadName::Minutes);
    d.field("Seconds", &_LeadName::Seconds);
    d.field("Milli", &_LeadName::Milli);
}

std::string _LeadName::record() const {
    std::string text;
    for (std::size_t j = 0; j < Names.size(); ++j) {
        // A name without a time is the designer's slip; it still gets a record, at 0.
        const std::string score = std::to_string(j < Score.size() ? Score[j] : 0);
        text += Names[j] + "," + score + "," + "," + score + ",";
    }
    return text;
}
