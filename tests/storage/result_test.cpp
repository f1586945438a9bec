// What a result says: a failure stays a failure whatever its message, a value a success whatever
// its value.

#include "storage/result.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

// A system call may give no reason; the failure must still count as one.
TEST(Result, AFailureWithoutAMessageIsStillAFailure) {
    const Result<void> failed = Failure{};
    EXPECT_FALSE(failed);
    EXPECT_FALSE(failed.ok());
    const Result<QString> noText = Failure{};
    EXPECT_FALSE(noText);
    EXPECT_TRUE(Result<void>());
}

// An empty value is a success: an empty page or password is not an error.
TEST(Result, AnEmptyValueIsASuccess) {
    const Result<QString> empty = QString();
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, QString());
}

} // namespace
} // namespace kestrova
