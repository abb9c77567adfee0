#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

// Every file quill writes is replaced as the game replaces its player's files: written
// whole under a fresh name beside it, then renamed over the old one, so that a build cut
// short or a full disk never leaves half a file, the old one stays when the new one
// cannot be written, and a link at the name is never written through. Unflushed: what a
// power cut takes, the next build makes again. False with `whyNot` said in a few words.
bool replaceOutputFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                       std::string* whyNot = nullptr);
bool replaceOutputFile(const std::filesystem::path& file, std::string_view text,
                       std::string* whyNot = nullptr);

// The bytes of `from` written to `to` the same way.
bool copyOutputFile(const std::filesystem::path& from, const std::filesystem::path& to,
                    std::string* whyNot = nullptr);
