/*
 * Makes and checks password hashes through libsodium, after a shared one-time start-up, and
 * recognises the protected account name by trimming and folding its case.
 */
#include "UserPassword.h"

#include <sodium.h>

#include <stdexcept>

namespace {

void ensureSodium()
{
    // The static runs sodium_init once, even with several threads; only a negative result is a
    // failure.
    static const int ready = sodium_init();
    if (ready < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString HashUserPassword(const QString &plain)
{
    ensureSodium();
    const QByteArray bytes = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("password hash could not be made");
    return QString::fromLatin1(out);
}

bool IsProtectedAccount(const QString &account)
{
    return account.trimmed().toLower() == u"admin";
}

bool VerifyUserPassword(const QString &plain, const QString &stored)
{
    ensureSodium();
    const QByteArray hash = stored.trimmed().toLatin1();
    // The verifier expects a text that fits crypto_pwhash_STRBYTES with its terminating zero, so a
    // longer one is refused beforehand.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray bytes = plain.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), static_cast<unsigned long long>(bytes.size()))
        == 0;
}
