#pragma once
// Operator passwords are kept as Argon2id hashes (libsodium); an empty stored
// value still means "no password".
#include <QString>

namespace qv {

/// The stored form of a typed password: empty for an empty password, else an
/// Argon2id hash string ("$argon2id$…").
QString hashPassword(const QString &plain);
/// True when `plain` matches the stored form (both empty = no password).
bool verifyPassword(const QString &stored, const QString &plain);

} // namespace qv
