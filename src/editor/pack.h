// Packing a level's text into a link's fragment: a small LZ77 coder (the
// level's text repeats its field names and numbers over and over) and the
// URL-safe base64 alphabet, so that a link holds no character a browser or
// a chat program would change.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace carom::editor {

// Compressed bytes of `text`.
std::string compress(std::string_view text);
// The text again; none when the bytes are not a packing of ours or when the
// text would grow beyond `limit` bytes.
std::optional<std::string> decompress(std::string_view packed, size_t limit);

// Base64 with '-' and '_', without padding.
std::string base64url(std::string_view bytes);
// None on a character outside the alphabet or a length no encoding has.
std::optional<std::string> from_base64url(std::string_view text);

}  // namespace carom::editor
