// Files with channel tags for the reader's tests: built from the shared format
// code (never from a literal marker, which no binary may hold).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/channel_tag_format.h"

namespace kavro::testing {

using Bytes = std::vector<BYTE>;

inline Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline Bytes Marker() {
  const TagMarker marker = AssembleTagMarker();
  return Bytes(marker.begin(), marker.end());
}

// A record written by hand: marker, the given length field, the payload bytes
// as they are to be stored (already scrambled or not, as the case needs).
inline Bytes RawRecord(DWORD length_field, const Bytes& stored_payload) {
  Bytes record = Marker();
  for (int i = 0; i < 4; ++i) record.push_back(static_cast<BYTE>(length_field >> (8 * i)));
  record.insert(record.end(), stored_payload.begin(), stored_payload.end());
  return record;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A scratch folder removed with the fixture.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kavro-tag-XXXXXX").string();
    m_path = mkdtemp(pattern.data());
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::filesystem::path Write(const std::string& name, const Bytes& bytes) const {
    const auto path = m_path / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

}  // namespace kavro::testing
