// SPDX-License-Identifier: Proprietary
// Conversion between the connection's character set and the program's UTF-8 text.
#pragma once

#include <string>
#include <string_view>

namespace simce::db::detail {

// The character sets a connection may use. NONE is never accepted: text written through it is
// stored byte for byte, whatever the column's character set, and comes back garbled.
enum class Codec { Win1252, Utf8 };

// Firebird character set ids that matter to the conversion.
inline constexpr unsigned kCharsetNone = 0;
inline constexpr unsigned kCharsetOctets = 1;
inline constexpr unsigned kCharsetUtf8 = 4;
inline constexpr unsigned kCharsetWin1252 = 53;

std::string toUtf8(std::string_view bytes, Codec codec);
std::string fromUtf8(std::string_view utf8, Codec codec);

bool isValidUtf8(std::string_view text);
// Texts of the client library (messages, their arguments) come in whatever the server or the
// operating system used: valid UTF-8 stays, anything else is taken as Windows-1252.
std::string messageText(std::string_view text);

}  // namespace simce::db::detail
