#pragma once
// Posting cases as data: seed rows, the calls in order (each in its own
// transaction), the message of the last call and the rows a query reads
// afterwards. A fixture derives from PostingCaseTest<its database fixture>
// and its TEST_P calls runCase().
#include "platform/db/db.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

namespace qvtest {

struct PostingCase {
    const char *name;
    const char *seed;
    std::vector<const char *> calls;
    const char *message; ///< of the last call; "" when it succeeds
    const char *query;
    QStringList expected;
};

/// Runs `sql` on `on` in a transaction of its own; "" or the database's message
/// (a second workstation's step in the race tests).
inline QString inOwnTransaction(QSqlDatabase on, const char *sql)
{
    try {
        qv::Transaction t(on);
        qv::exec(on, QString::fromUtf8(sql));
        t.commit();
    } catch (const qv::DbError &e) {
        return e.message;
    }
    return {};
}

template <class DbFixture>
class PostingCaseTest : public DbFixture, public ::testing::WithParamInterface<PostingCase> {
protected:
    /// Runs one statement in its own transaction; "" or the database's message.
    QString call(const QString &sql)
    {
        qv::Transaction tx(this->db());
        try {
            qv::exec(this->db(), sql);
        } catch (const qv::DbError &e) {
            return e.message;
        }
        tx.commit();
        return {};
    }

    void runCase()
    {
        const PostingCase &c = this->GetParam();
        this->run(QString::fromUtf8(c.seed));
        QString last;
        for (size_t i = 0; i < c.calls.size(); ++i) {
            last = call(QString::fromUtf8(c.calls[i]));
            if (i + 1 < c.calls.size()) {
                ASSERT_EQ(last, "") << c.calls[i];
            }
        }
        EXPECT_EQ(last, QString::fromUtf8(c.message));
        EXPECT_EQ(this->rows(QString::fromUtf8(c.query)), c.expected);
    }
};

} // namespace qvtest
