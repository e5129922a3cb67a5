#ifndef MORVEK_MAPFILE_MAP_READER_FACTORY_H
#define MORVEK_MAPFILE_MAP_READER_FACTORY_H

#include <memory>
#include <string>

#include "mapfile/c_map_file.h"

namespace morvek {

// The reader that the type keyword names ("Vexa", "Orbo",
// "Orbo_mem32_unlimited", "Quil", "Zild"; exact, case-sensitive),
// constructed with `map_path`, or nullptr for any other keyword.
std::unique_ptr<c_map_file> make_map_reader(const std::string& type,
                                            const std::string& map_path);

}  // namespace morvek

#endif
