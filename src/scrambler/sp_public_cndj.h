#pragma once
// Password scrambler of the run-time package PK_QUORVANE01_D7: a reversible
// XOR-and-hex form for the secrets the program must read back (the stored
// connection password, mail and SMS passwords). Not a protection against a
// determined reader; operator passwords are hashed elsewhere.
#include <QString>
#include <stdexcept>

#if defined(PK_QUORVANE01_D7_BUILD)
#define PK_QUORVANE01_D7_EXPORT __attribute__((visibility("default")))
#else
#define PK_QUORVANE01_D7_EXPORT
#endif

/// Raised by decrypt() when a group's digits are not hexadecimal.
class PK_QUORVANE01_D7_EXPORT ScrambleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Tsp_public_cndj_frm: the scrambler class; methods keep no state, so any
/// instance serves (callers use a temporary; the global stays empty).
class PK_QUORVANE01_D7_EXPORT Tsp_public_cndj_frm {
public:
    /// Scrambled form: "0" + two upper-case hex digits per GBK byte.
    QString encrypt(const QString &str) const;
    /// Plain form; characters after the last whole group of three are ignored.
    /// Throws ScrambleError on non-hexadecimal digits.
    QString decrypt(const QString &str) const;
};

/// The package's global instance variable; nobody creates it.
extern PK_QUORVANE01_D7_EXPORT Tsp_public_cndj_frm *sp_public_cndj_frm;

/// The nine key bytes, exported data of the package.
extern PK_QUORVANE01_D7_EXPORT const unsigned char sp_public_cndj_key[9];
