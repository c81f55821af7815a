#pragma once
// The 32-bit text hash that seeds generators from names and keys: FNV-1a over the UTF-8 bytes,
// the same on every platform. Pure functions, any thread.
#include <QString>
#include <cstdint>
#include <string_view>

std::uint32_t text_hash(std::string_view utf8);
std::uint32_t text_hash(const QString& text);
