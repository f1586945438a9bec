#pragma once

#include <optional>
#include <QString>
#include <QtGlobal>
#include <utility>

namespace kestrova {

// Why something could not be done, for the user: what went wrong and what to do.
struct Failure {
    QString message;
};

// What a routine that can fail gives back: its value, or the Failure with its message. A result
// must be looked at, so that no failure is dropped unseen.
template <typename T> class [[nodiscard]] Result final {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Failure failure) : m_error(std::move(failure.message)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    // The failure's message; empty for a success.
    const QString& error() const { return m_error; }

    const T& value() const& {
        Q_ASSERT(ok());
        return *m_value;
    }
    T& value() & {
        Q_ASSERT(ok());
        return *m_value;
    }
    T&& value() && {
        Q_ASSERT(ok());
        return std::move(*m_value);
    }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

private:
    std::optional<T> m_value;
    QString m_error;
};

// A routine that gives nothing back but may fail.
template <> class [[nodiscard]] Result<void> final {
public:
    Result() = default;
    Result(Failure failure) : m_failed(true), m_error(std::move(failure.message)) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const QString& error() const { return m_error; }

private:
    bool m_failed = false;
    QString m_error;
};

// The value of a success that may still have something to tell the user (a password key made
// anew, entries of a file that could not be loaded): `notice` is empty when there is nothing.
struct Done {
    QString notice;
};

} // namespace kestrova
