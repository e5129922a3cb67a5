#include "app/version_banner.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace morvek {
namespace {

const char kCopyright[] = "\\StringFileInfo\\040904b0\\LegalCopyright";
const char kName[] = "\\StringFileInfo\\040904b0\\OriginalFilename";

// Version data given by the test, in place of the program's own.
class test_version_data : public version_data {
 public:
  bool loads = true;
  bool has_fixed_info = true;
  // The default 0x00010006 has 1 in its high half and 6 in its low half, and is shown as "1.6".
  std::uint32_t version_ms = 0x00010006;
  std::map<std::string, std::string> strings;
  std::string loaded_path;

  bool load(const std::string& program_path) override {
    loaded_path = program_path;
    return loads;
  }
  bool file_version_ms(std::uint32_t& word) const override {
    // word is left untouched when there is no fixed info, so the banner must go by the return
    // value.
    if (has_fixed_info) word = version_ms;
    return has_fixed_info;
  }
  bool string_value(const std::string& query,
                    std::string& value) const override {
    const auto found = strings.find(query);
    if (found == strings.end()) return false;
    value = found->second;
    return true;
  }
};

std::string banner_of(test_version_data& data) {
  std::ostringstream out;
  show_version_banner("C:\\tools\\Morvek.exe", data, "Oct 13 2023", out);
  return out.str();
}

TEST(VersionBanner, ComposesNameVersionDateAndCopyright) {
  test_version_data data;
  data.strings = {{kName, "Morvek.exe"},
                  {kCopyright, "Copyright (C) 2026 Morvek developers"},
                  {"\\StringFileInfo\\040904b0\\FileVersion", "3.0.0.0"}};
  EXPECT_EQ(banner_of(data),
            "Morvek.exe version 1.6 from Oct 13 2023\n"
            "Copyright (C) 2026 Morvek developers\n"
            "\n");
  // load receives the program path that was passed to show_version_banner.
  EXPECT_EQ(data.loaded_path, "C:\\tools\\Morvek.exe");
}

TEST(VersionBanner, ShowsTheTwoMostSignificantVersionNumbers) {
  const struct {
    std::uint32_t version_ms;  // the first two of the four numbers
    const char* shown;
  } cases[] = {
      {10u << 16 | 0u, "10.0"},  // 10.0.3.4
      {0u << 16 | 9u, "0.9"},    // 0.9.0.0
      {65535u << 16 | 65535u, "65535.65535"},
  };
  for (const auto& c : cases) {
    test_version_data data;
    data.version_ms = c.version_ms;
    data.strings = {{kName, "M"}, {kCopyright, "C"}};
    EXPECT_EQ(banner_of(data),
              std::string("M version ") + c.shown + " from Oct 13 2023\nC\n\n")
        << c.shown;
  }
}

TEST(VersionBanner, MissingStringsLeaveTheirTextEmpty) {
  test_version_data no_copyright;
  no_copyright.strings = {{kName, "Morvek.exe"}};
  EXPECT_EQ(banner_of(no_copyright),
            "Morvek.exe version 1.6 from Oct 13 2023\n\n\n");

  test_version_data no_name;
  no_name.strings = {{kCopyright, "(C) us"}};
  EXPECT_EQ(banner_of(no_name), " version 1.6 from Oct 13 2023\n(C) us\n\n");

  test_version_data no_strings;
  EXPECT_EQ(banner_of(no_strings), " version 1.6 from Oct 13 2023\n\n\n");
}

TEST(VersionBanner, PrintsNothingWithoutVersionData) {
  test_version_data unreadable;
  unreadable.loads = false;
  unreadable.strings = {{kName, "Morvek.exe"}, {kCopyright, "C"}};
  EXPECT_EQ(banner_of(unreadable), "");

  test_version_data no_fixed_info;
  no_fixed_info.has_fixed_info = false;
  no_fixed_info.strings = {{kName, "Morvek.exe"}, {kCopyright, "C"}};
  EXPECT_EQ(banner_of(no_fixed_info), "");
}

}  // namespace
}  // namespace morvek
