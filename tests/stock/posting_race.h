#pragma once
// Two workstations run one posting function on one document while a third
// holds its header: both wait behind the holder (seen on `observer`), then go
// on one after the other when `release` ends the holder's transaction.
#include "support/workstations.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace qvtest {

/// The two workstations' results: "" for a success, else the refusal's text.
inline QStringList postTwiceBehindAHolder(QSqlDatabase observer, const QString &dbName, const QString &proc,
                                          const QString &djbh, const std::function<void()> &release)
{
    const auto post = [proc, djbh](QSqlDatabase on) {
        qv::Transaction t(on);
        try {
            qv::callPosting(on, proc, {djbh});
        } catch (const qv::ProcError &e) {
            return e.text;
        }
        t.commit();
        return QString();
    };
    Workstation first, second;
    first.start(dbName, QStringLiteral("first"), post);
    EXPECT_TRUE(lockWaiters(observer, 1)) << "the first posting did not wait";
    second.start(dbName, QStringLiteral("second"), post);
    EXPECT_TRUE(lockWaiters(observer, 2)) << "the second posting did not wait";
    release();
    first.join();
    second.join();
    return {first.result, second.result};
}

} // namespace qvtest
