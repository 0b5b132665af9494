#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

// DES (FIPS 46, electronic code book) for the stored password texts: a password becomes upper-case
// hexadecimal under a key made from a key text, and back. Nothing is kept between calls.

using DesKey = std::array<std::uint8_t, 8>;
using DesBlock = std::array<std::uint8_t, 8>;
// The 16 round keys, 48 bits each, in the order the rounds use them.
using DesSubkeys = std::array<std::uint64_t, 16>;

enum class DesDirection { Encipher, Decipher };

// Folds the bytes of a key text into 8 key bytes: byte k (from 1) is added to key byte k mod 8.
DesKey DesKeyFromText(const QByteArray &keyBytes);
// The key text's UTF-8 bytes.
DesKey DesKeyFromText(const QString &keyText);
// Round keys for enciphering, or the same in reverse order for deciphering.
DesSubkeys DesMakeSubkeys(const DesKey &key, DesDirection direction);
DesBlock DesCryptBlock(const DesSubkeys &subkeys, const DesBlock &block);

// Enciphers the password's UTF-8 bytes (zero-padded to whole blocks, at least one) to hexadecimal.
QString DesEncryptHex(const QString &password, const QString &keyText);
// The deciphered bytes up to the first zero byte; empty text for anything malformed.
QString DesDecryptHex(const QString &stored, const QString &keyText);
