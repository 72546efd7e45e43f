/*
 * Turns a seed, a player seed and a round number into three faces, and writes the texts that go
 * with them. deriveFaces joins the pieces: blockMessage words each message, roundBlocks keys an
 * HMAC over it, and facesFromBlocks reads the bytes. No state is kept between calls, so drawing
 * and verifying get the same faces from the same inputs.
 */
#include "fair/round.h"

#include <cctype>

#include "fair/encoding.h"

namespace baucua::fair {

std::string playerSeedProblem(std::string_view text) {
  if (text.size() > kMaxPlayerSeedBytes)
    return "the player seed is " + std::to_string(text.size()) + " bytes; keep it to " +
           std::to_string(kMaxPlayerSeedBytes) + " bytes of UTF-8";
  if (!isUtf8(text)) return "the player seed is not valid UTF-8; type it again as plain text";
  return "";
}

Faces facesFromBlocks(const std::function<Digest(int)>& block) {
  Faces faces{};
  size_t kept = 0;
  // A further block is computed only when the bytes read so far gave fewer than three faces.
  for (int j = 0; kept < faces.size(); ++j) {
    for (uint8_t b : block(j)) {
      if (b >= 252) continue;  // 252 = 42 * 6: the kept bytes spread evenly over the six faces
      // Bytes 250, 253, 7 give face 4, a skip, then face 1.
      faces[kept++] = b % 6;
      // Without this break the next kept byte would be written past the end of faces.
      if (kept == faces.size()) break;
    }
  }
  return faces;
}

std::string blockMessage(std::string_view playerSeed, int round, int j) {
  const std::string m = std::string(playerSeed) + ":" + std::to_string(round);
  return j == 0 ? m : m + ":" + std::to_string(j);
}

std::function<Digest(int)> roundBlocks(const Digest& seed, std::string_view playerSeed, int round) {
  // The player seed is copied, so the returned function may outlive the caller's view.
  return [seed, p = std::string(playerSeed), round](int j) { return hmacSha256(seed, blockMessage(p, round, j)); };
}

Faces deriveFaces(const Digest& seed, std::string_view playerSeed, int round) {
  return facesFromBlocks(roundBlocks(seed, playerSeed, round));
}

std::string tableCode(std::string_view commitmentHex) {
  std::string code;
  for (size_t i = 0; i < 8 && i < commitmentHex.size(); ++i) {
    if (i == 4) code += '-';
    code += static_cast<char>(std::toupper(static_cast<unsigned char>(commitmentHex[i])));
  }
  return code;
}

std::string qrText(std::string_view commitmentHex, int round, const Digest& seed, std::string_view playerSeed,
                   const Faces& faces) {
  std::string t = "BAUCUA1 C=" + std::string(commitmentHex) + " K=" + std::to_string(round) + " S=" + toHex(seed) +
                  " P=" + toBase64Url(playerSeed) + " F=";
  for (int f : faces) t += static_cast<char>('0' + f);
  return t;
}

}  // namespace baucua::fair
