/*
 * Polls a condition every five milliseconds while QTest::qWait runs events, and gives up once the
 * deadline expires.
 */
#include "support/wait.h"

#include <QDeadlineTimer>
#include <QTest>

namespace quillet::testing {

bool waitUntil(const std::function<bool()>& done, int ms) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(5);
    }
    return true;
}

}  // namespace quillet::testing
