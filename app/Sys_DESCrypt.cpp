/*
 * Enciphers and deciphers short texts with DES, block by block. A key text is folded into 8 bytes,
 * those are expanded into 16 round keys, and one block routine then serves both directions: the
 * order of the round keys alone decides which. DesEncryptHex and DesDecryptHex are the two ends of
 * the path and must agree on UTF-8, zero padding and the folding of the key, or stored texts no
 * longer read back.
 */
#include "Sys_DESCrypt.h"

#include <QStringDecoder>
#include <utility>

namespace {

// Bit positions count from 1 at the most significant bit, as the standard numbers them.
constexpr std::uint8_t IP[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                                 62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                                 57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                                 61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

// The inverse of IP: IP brings bit 58 to position 1, and entry 58 here is 1, which takes it back.
// Change one table without the other and deciphering no longer undoes enciphering.
constexpr std::uint8_t FP[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                                 38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                                 36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                                 34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};

constexpr std::uint8_t E[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                                12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                                22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};

constexpr std::uint8_t P[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

// Lists 56 of the 64 key bits; positions 8, 16 and so on up to 64 are absent. The first 28 entries
// form the half c in DesMakeSubkeys, the last 28 the half d.
constexpr std::uint8_t PC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                                  10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                                  63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                                  14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

constexpr std::uint8_t PC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                                  26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                                  51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// The steps add up to 28, the width of a half, so after round 16 both halves are back where they
// began.
constexpr std::uint8_t Shifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

constexpr std::uint8_t S[8][64] = {
    {14,  4, 13,  1,  2, 15, 11,  8,  3, 10,  6, 12,  5,  9,  0,  7,
      0, 15,  7,  4, 14,  2, 13,  1, 10,  6, 12, 11,  9,  5,  3,  8,
      4,  1, 14,  8, 13,  6,  2, 11, 15, 12,  9,  7,  3, 10,  5,  0,
     15, 12,  8,  2,  4,  9,  1,  7,  5, 11,  3, 14, 10,  0,  6, 13},
    {15,  1,  8, 14,  6, 11,  3,  4,  9,  7,  2, 13, 12,  0,  5, 10,
      3, 13,  4,  7, 15,  2,  8, 14, 12,  0,  1, 10,  6,  9, 11,  5,
      0, 14,  7, 11, 10,  4, 13,  1,  5,  8, 12,  6,  9,  3,  2, 15,
     13,  8, 10,  1,  3, 15,  4,  2, 11,  6,  7, 12,  0,  5, 14,  9},
    {10,  0,  9, 14,  6,  3, 15,  5,  1, 13, 12,  7, 11,  4,  2,  8,
     13,  7,  0,  9,  3,  4,  6, 10,  2,  8,  5, 14, 12, 11, 15,  1,
     13,  6,  4,  9,  8, 15,  3,  0, 11,  1,  2, 12,  5, 10, 14,  7,
      1, 10, 13,  0,  6,  9,  8,  7,  4, 15, 14,  3, 11,  5,  2, 12},
    {7, 13, 14,  3,  0,  6,  9, 10,  1,  2,  8,  5, 11, 12,  4, 15,
     13,  8, 11,  5,  6, 15,  0,  3,  4,  7,  2, 12,  1, 10, 14,  9,
     10,  6,  9,  0, 12, 11,  7, 13, 15,  1,  3, 14,  5,  2,  8,  4,
      3, 15,  0,  6, 10,  1, 13,  8,  9,  4,  5, 11, 12,  7,  2, 14},
    {2, 12,  4,  1,  7, 10, 11,  6,  8,  5,  3, 15, 13,  0, 14,  9,
     14, 11,  2, 12,  4,  7, 13,  1,  5,  0, 15, 10,  3,  9,  8,  6,
      4,  2,  1, 11, 10, 13,  7,  8, 15,  9, 12,  5,  6,  3,  0, 14,
     11,  8, 12,  7,  1, 14,  2, 13,  6, 15,  0,  9, 10,  4,  5,  3},
    {12,  1, 10, 15,  9,  2,  6,  8,  0, 13,  3,  4, 14,  7,  5, 11,
     10, 15,  4,  2,  7, 12,  9,  5,  6,  1, 13, 14,  0, 11,  3,  8,
      9, 14, 15,  5,  2,  8, 12,  3,  7,  0,  4, 10,  1, 13, 11,  6,
      4,  3,  2, 12,  9,  5, 15, 10, 11, 14,  1,  7,  6,  0,  8, 13},
    {4, 11,  2, 14, 15,  0,  8, 13,  3, 12,  9,  7,  5, 10,  6,  1,
     13,  0, 11,  7,  4,  9,  1, 10, 14,  3,  5, 12,  2, 15,  8,  6,
      1,  4, 11, 13, 12,  3,  7, 14, 10, 15,  6,  8,  0,  5,  9,  2,
      6, 11, 13,  8,  1,  4, 10,  7,  9,  5,  0, 15, 14,  2,  3, 12},
    {13,  2,  8,  4,  6, 15, 11,  1, 10,  9,  3, 14,  5,  0, 12,  7,
      1, 15, 13,  8, 10,  3,  7,  4, 12,  5,  6, 11,  0, 14,  9,  2,
      7, 11,  4,  1,  9, 12, 14,  2,  0,  6, 10, 13, 15,  3,  5,  8,
      2,  1, 14,  7,  4, 10,  8, 13, 15, 12,  9,  0,  3,  5,  6, 11}};

// Picks bits of `in` (numbered 1..inBits from the most significant) in the table's order.
template <std::size_t N>
std::uint64_t permute(std::uint64_t in, const std::uint8_t (&table)[N], int inBits)
{
    std::uint64_t out = 0;
    // Each picked bit is appended at the low end, so the first table entry becomes the top bit of
    // an N-bit result. For inBits 64, position 58 is reached by shifting right by 6.
    for (std::uint8_t pos : table)
        out = (out << 1) | ((in >> (inBits - pos)) & 1u);
    return out;
}

// Expects a half below 2^28 and a step of 1 or 2. Bits pushed past bit 27 return at the low end,
// and the mask removes their copies above, which would otherwise spill into the neighbouring half
// when DesMakeSubkeys joins them.
std::uint64_t rotate28(std::uint64_t half, int by)
{
    return ((half << by) | (half >> (28 - by))) & 0x0FFFFFFFu;
}

std::uint32_t feistel(std::uint32_t r, std::uint64_t subkey)
{
    const std::uint64_t x = permute(r, E, 32) ^ subkey;
    std::uint32_t out = 0;
    for (int i = 0; i < 8; ++i) {
        // The groups are taken from the top, with shifts 42, 36 and so on down to 0. The outer two
        // bits choose the row and the inner four the column: 101101 gives row 3 and column 6,
        // entry 54.
        const unsigned six = unsigned(x >> (42 - 6 * i)) & 0x3Fu;
        const unsigned row = ((six & 0x20u) >> 4) | (six & 1u);
        const unsigned col = (six >> 1) & 0x0Fu;
        out = (out << 4) | S[i][row * 16 + col];
    }
    return std::uint32_t(permute(out, P, 32));
}

std::uint64_t toWord(const DesBlock &b)
{
    std::uint64_t w = 0;
    for (std::uint8_t byte : b)
        w = (w << 8) | byte;
    return w;
}

DesBlock toBlock(std::uint64_t w)
{
    DesBlock b{};
    for (int i = 7; i >= 0; --i) {
        b[std::size_t(i)] = std::uint8_t(w & 0xFFu);
        w >>= 8;
    }
    return b;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

DesKey DesKeyFromText(const QByteArray &keyBytes)
{
    DesKey key{};
    for (qsizetype k = 1; k <= keyBytes.size(); ++k) {
        // k counts from 1, so bytes 1 to 7 go to slots 1 to 7 and byte 8 to slot 0. Byte 9 returns
        // to slot 1 and is added there modulo 256; slots that a short text does not reach stay
        // zero.
        auto &slot = key[std::size_t(k % 8)];
        slot = std::uint8_t(slot + std::uint8_t(keyBytes[k - 1]));
    }
    return key;
}

DesKey DesKeyFromText(const QString &keyText)
{
    return DesKeyFromText(keyText.toUtf8());
}

DesSubkeys DesMakeSubkeys(const DesKey &key, DesDirection direction)
{
    const std::uint64_t k = permute(toWord(key), PC1, 64); // drops the parity bits
    std::uint64_t c = k >> 28;
    std::uint64_t d = k & 0x0FFFFFFFu;
    DesSubkeys subkeys{};
    for (int round = 0; round < 16; ++round) {
        c = rotate28(c, Shifts[round]);
        d = rotate28(d, Shifts[round]);
        subkeys[std::size_t(round)] = permute((c << 28) | d, PC2, 56);
    }
    // Running the rounds with the keys reversed undoes them. Eight swaps exchange 0 with 15 up to
    // 7 with 8; sixteen would put the old order back.
    if (direction == DesDirection::Decipher) {
        for (std::size_t i = 0; i < 8; ++i)
            std::swap(subkeys[i], subkeys[15 - i]);
    }
    return subkeys;
}

DesBlock DesCryptBlock(const DesSubkeys &subkeys, const DesBlock &block)
{
    const std::uint64_t in = permute(toWord(block), IP, 64);
    std::uint32_t l = std::uint32_t(in >> 32);
    std::uint32_t r = std::uint32_t(in);
    for (std::uint64_t subkey : subkeys) {
        // next is computed before l is overwritten, because both old halves are needed. r becomes
        // the new l unchanged, and that is why the step can be undone without inverting feistel.
        const std::uint32_t next = l ^ feistel(r, subkey);
        l = r;
        r = next;
    }
    // The halves are swapped once more before the final permutation.
    const std::uint64_t preOutput = (std::uint64_t(r) << 32) | l;
    return toBlock(permute(preOutput, FP, 64));
}

QString DesEncryptHex(const QString &password, const QString &keyText)
{
    const DesSubkeys subkeys = DesMakeSubkeys(DesKeyFromText(keyText), DesDirection::Encipher);
    const QByteArray plain = password.toUtf8();
    // Rounds up to whole blocks: 8 bytes give one block, 9 give two, and an empty password still
    // gives one, so the result is never empty text. Each block becomes 16 digits.
    const qsizetype blocks = qMax<qsizetype>(1, (plain.size() + 7) / 8);
    QByteArray out;
    out.reserve(blocks * 8);
    for (qsizetype b = 0; b < blocks; ++b) {
        // The block starts as zeros, so the unfilled tail of the last one is the padding at which
        // DesDecryptHex later cuts.
        DesBlock block{};
        for (qsizetype i = 0; i < 8 && b * 8 + i < plain.size(); ++i)
            block[std::size_t(i)] = std::uint8_t(plain[b * 8 + i]);
        const DesBlock c = DesCryptBlock(subkeys, block);
        out.append(reinterpret_cast<const char *>(c.data()), 8);
    }
    return QString::fromLatin1(out.toHex().toUpper());
}

QString DesDecryptHex(const QString &stored, const QString &keyText)
{
    if (stored.isEmpty())
        return {};
    QByteArray bytes;
    bytes.reserve((stored.size() + 1) / 2);
    // Digits are read in pairs from the left, so ABC gives the bytes 0xAB and 0x0C. One character
    // that is not a hexadecimal digit rejects the whole text.
    for (qsizetype i = 0; i < stored.size(); i += 2) {
        const int hi = hexValue(stored[i]);
        if (hi < 0)
            return {};
        if (i + 1 == stored.size()) {
            // A single digit at the end stands for a byte of its own.
            bytes.append(char(hi));
            break;
        }
        const int lo = hexValue(stored[i + 1]);
        if (lo < 0)
            return {};
        bytes.append(char(hi * 16 + lo));
    }

    const DesSubkeys subkeys = DesMakeSubkeys(DesKeyFromText(keyText), DesDirection::Decipher);
    QByteArray plain;
    for (qsizetype b = 0; b < bytes.size(); b += 8) {
        DesBlock block{};
        for (qsizetype i = 0; i < 8 && b + i < bytes.size(); ++i)
            block[std::size_t(i)] = std::uint8_t(bytes[b + i]);
        const DesBlock p = DesCryptBlock(subkeys, block);
        plain.append(reinterpret_cast<const char *>(p.data()), 8);
    }
    const qsizetype zero = plain.indexOf('\0');
    if (zero >= 0)
        plain.truncate(zero);

    // What we enciphered was UTF-8; anything else came from another key or a damaged text.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // The decoder does its work in this assignment, so hasError must be asked after it. Stateless
    // makes a sequence cut off at the end an error, and ConvertInitialBom keeps a leading U+FEFF
    // that would otherwise be dropped.
    const QString text = utf8(plain);
    if (utf8.hasError())
        return {};
    return text;
}
