// Helpers shared by the fuzz targets: the input as text, and a scratch file that holds it.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzinput {

// The bytes as UTF-16 code units, two bytes each (low byte first); an odd last byte is dropped.
// Every unit, a lone surrogate too, can reach the code under test.
inline std::u16string Units(const uint8_t* data, size_t size) {
  std::u16string text;
  text.reserve(size / 2);
  for (size_t i = 0; i + 1 < size; i += 2)
    text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  return text;
}

// The bytes written whole to a file of this process's own; its path.
inline std::string AsFile(const uint8_t* data, size_t size, const char* suffix) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("fenvaro-fuzz-" + std::to_string(::getpid()) + suffix))
                               .string();
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace fuzzinput
