/*
 * Picks the map-file reader class for a type keyword and constructs it on `map_path`; keywords are
 * compared exactly, one after another, and the first equal one decides.
 */
#include "mapfile/map_reader_factory.h"

#include "mapfile/c_map_file_altium.h"
#include "mapfile/c_map_file_elxr.h"
#include "mapfile/c_map_file_elxr_mem32_unlimited.h"
#include "mapfile/c_map_file_elxr_quil.h"
#include "mapfile/c_map_file_elxr_zild.h"

namespace morvek {

std::unique_ptr<c_map_file> make_map_reader(const std::string& type,
                                            const std::string& map_path) {
  if (type == "Vexa") return std::make_unique<c_map_file_altium>(map_path);
  if (type == "Orbo") return std::make_unique<c_map_file_elxr>(map_path);
  if (type == "Orbo_mem32_unlimited") {
    return std::make_unique<c_map_file_elxr_mem32_unlimited>(map_path);
  }
  if (type == "Quil") return std::make_unique<c_map_file_elxr_quil>(map_path);
  if (type == "Zild") return std::make_unique<c_map_file_elxr_zild>(map_path);
  // An unknown keyword gives no default reader; nullptr is the only sign of it.
  return nullptr;
}

}  // namespace morvek
