/*
 * Shortens text by replacing repeats with references back into it, and writes bytes as URL-safe
 * characters, each with its inverse. compress() and decompress() agree only through the group
 * layout and match limits below, so a change to these must suit both. The decoders check their
 * input as they go and answer nullopt when it breaks the format.
 */
#include "editor/pack.h"

#include <array>
#include <cstdint>
#include <vector>

namespace carom::editor {

namespace {

// A group is a flag byte and up to eight items, one per bit from the lowest:
// 0 a literal byte, 1 a match of two bytes, the offset back (1 … 4096) in
// the high twelve bits less one and the length (3 … 18) in the low four
// less three.
constexpr size_t kWindow = 4096;
// A match costs two bytes, so three is the shortest that saves anything; 18 is the longest because
// the length less three must fit four bits.
constexpr size_t kMinMatch = 3, kMaxMatch = 18;

}  // namespace

std::string compress(std::string_view in) {
  std::string out;
  // The last position of each three-byte prefix, and the previous one of the
  // same prefix for each position: chains to walk back along.
  constexpr size_t kHash = 1 << 12;
  std::array<int64_t, kHash> head;
  head.fill(-1);
  std::vector<int64_t> prev(in.size(), -1);
  // Twelve bits cannot tell all three-byte prefixes apart, so a chain may mix them; the search
  // therefore compares the bytes themselves.
  auto hash = [&](size_t i) {
    const auto b = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(in[k])); };
    return ((b(i) << 8) ^ (b(i + 1) << 4) ^ b(i + 2)) & (kHash - 1);
  };
  auto insert = [&](size_t i) {
    if (i + kMinMatch > in.size()) return;
    const uint32_t h = hash(i);
    prev[i] = head[h];
    head[h] = static_cast<int64_t>(i);
  };
  size_t i = 0;
  while (i < in.size()) {
    const size_t flag_at = out.size();
    out.push_back('\0');
    unsigned char flags = 0;
    for (int bit = 0; bit < 8 && i < in.size(); ++bit) {
      size_t best = 0, best_off = 0;
      if (i + kMinMatch <= in.size()) {
        int tries = 64;
        // Chains run from newest to oldest, so the first position outside the window ends the
        // walk; 64 tries bound the time on repetitive text.
        for (int64_t c = head[hash(i)]; c >= 0 && i - static_cast<size_t>(c) <= kWindow && tries-- > 0;
             c = prev[static_cast<size_t>(c)]) {
          const size_t at = static_cast<size_t>(c);
          // The match may run past i into the bytes being encoded: in "aaaaaa" the second byte
          // finds offset 1, length 5, coded 0x0002.
          size_t n = 0;
          while (n < kMaxMatch && i + n < in.size() && in[at + n] == in[i + n]) ++n;
          if (n > best) best = n, best_off = i - at;
          if (n == kMaxMatch) break;
        }
      }
      if (best >= kMinMatch) {
        flags |= static_cast<unsigned char>(1u << bit);
        const unsigned code = static_cast<unsigned>((best_off - 1) << 4 | (best - kMinMatch));
        out.push_back(static_cast<char>(code >> 8));
        out.push_back(static_cast<char>(code & 0xff));
        // Positions inside the match are entered too, so later text can refer to them. Entering
        // them only after the search keeps a position from finding itself at offset 0.
        for (size_t k = 0; k < best; ++k) insert(i + k);
        i += best;
      } else {
        out.push_back(in[i]);
        insert(i);
        ++i;
      }
    }
    out[flag_at] = static_cast<char>(flags);
  }
  return out;
}

std::optional<std::string> decompress(std::string_view in, size_t limit) {
  std::string out;
  size_t i = 0;
  while (i < in.size()) {
    const auto flags = static_cast<unsigned char>(in[i++]);
    for (int bit = 0; bit < 8 && i < in.size(); ++bit) {
      if (flags & (1u << bit)) {
        if (i + 2 > in.size()) return std::nullopt;
        const unsigned code =
            static_cast<unsigned>(static_cast<unsigned char>(in[i])) << 8 | static_cast<unsigned char>(in[i + 1]);
        i += 2;
        const size_t off = (code >> 4) + 1, len = (code & 15) + kMinMatch;
        // Checked before copying, so that no offset reaches before the start and the text never
        // passes the limit.
        if (off > out.size() || out.size() + len > limit) return std::nullopt;
        // Goes byte by byte because source and target may overlap: offset 1, length 5 after "a"
        // adds five more.
        for (size_t k = 0; k < len; ++k) out.push_back(out[out.size() - off]);
      } else {
        if (out.size() + 1 > limit) return std::nullopt;
        out.push_back(in[i++]);
      }
    }
  }
  return out;
}

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
}

std::string base64url(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  uint32_t acc = 0;
  int bits = 0;
  for (char c : bytes) {
    acc = (acc << 8) | static_cast<unsigned char>(c);
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out.push_back(kAlphabet[(acc >> bits) & 63]);
    }
  }
  // Two or four bits are left over and get zeros on the right: the single byte "M" (77) gives
  // "TQ".
  if (bits > 0) out.push_back(kAlphabet[(acc << (6 - bits)) & 63]);
  return out;
}

std::optional<std::string> from_base64url(std::string_view text) {
  // A single character beyond the groups of four carries six bits, too few for a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() * 3 / 4);
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '-') v = 62;
    else if (c == '_') v = 63;
    else return std::nullopt;
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xff));
    }
  }
  return out;
}

}  // namespace carom::editor
