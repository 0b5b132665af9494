#pragma once

#include <QString>

// Account passwords: stored as salted Argon2id hash texts (libsodium crypto_pwhash_str), which
// fit Sys_Users.UserPass; never stored or compared in clear.

// The hash text of a password (a new salt each time). Throws std::runtime_error when the
// library cannot make one (out of memory).
QString HashUserPassword(const QString &plain);
// The seeded administrator, in any letter case: it cannot be deleted, stopped or demoted.
bool IsProtectedAccount(const QString &account);
// Whether `plain` is the password of the hash text `stored`. False for an empty, malformed or
// foreign stored text.
bool VerifyUserPassword(const QString &plain, const QString &stored);
