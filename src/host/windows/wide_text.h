#pragma once

#include <string>
#include <string_view>

// The program's paths and texts are UTF-8; the system's wide calls take UTF-16. Invalid
// UTF-8 becomes U+FFFD, so that a broken name never names another file by accident.
std::wstring wideFromUtf8(std::string_view text);
std::string utf8FromWide(std::wstring_view text);
