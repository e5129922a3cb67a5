#ifndef MORVEK_CI_ATTRIBUTION_SNAPSHOT_H
#define MORVEK_CI_ATTRIBUTION_SNAPSHOT_H

#include <string>

#include <nlohmann/json.hpp>

#include "ci/snapshot.h"

namespace morvek {

// Reads the "symbols" and "files" of the export document's section `entry`
// (named `where` in messages) into `section`; both null leave it not
// attributed. False with `message` naming the first field that is missing or
// of the wrong kind.
bool read_section_parts(const nlohmann::json& entry, const std::string& where,
                        section_figures& section, std::string& message);

}  // namespace morvek

#endif
