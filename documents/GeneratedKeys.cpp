#include "GeneratedKeys.h"

using namespace Qt::StringLiterals;

namespace {

// Enough for every user of one database saving at the same moment.
constexpr int kMaxAttempts = 50;

} // namespace

int TGeneratedKeys::next(const QString &field, const QString &table)
{
    const QVariant top = conn_.scalar(u"select MAX("_s + field + u") from "_s + table);
    if (!top.isValid() || top.isNull())
        return 1;
    return top.toInt() + 1;
}

void SaveWithGeneratedKeys(mv::Connection &connection, const std::function<void(TGeneratedKeys &)> &save,
                           const std::function<void()> &restart)
{
    for (int attempt = 1;; ++attempt) {
        try {
            mv::Transaction transaction(connection);
            TGeneratedKeys keys(connection);
            save(keys);
            transaction.commit();
            return;
        } catch (const mv::DbError &e) {
            if (restart)
                restart();
            // The tables written here check no user-typed value for uniqueness: a unique
            // violation is a key that another user took in the meantime.
            if (e.kind() == mv::DbError::Kind::UniqueViolation && attempt < kMaxAttempts)
                continue;
            throw;
        } catch (...) {
            if (restart)
                restart();
            throw;
        }
    }
}
