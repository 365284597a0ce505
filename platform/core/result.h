#pragma once
// Result<T>: a value or an error text, the way every layer reports failure. No exceptions
// cross a layer boundary, a thread or the event loop.

#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace core {

struct Error {
    QString message;
    int code = 0; // layer-specific; 0 when the message says all
};

template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Error error) : m_state(std::move(error)) {}

    static Result fail(QString message, int code = 0) { return Error{std::move(message), code}; }

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<T>(m_state); }
    const T& value() const& { return std::get<T>(m_state); }
    T&& value() && { return std::get<T>(std::move(m_state)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }

    const Error& error() const { return std::get<Error>(m_state); }
    QString errorText() const { return ok() ? QString() : error().message; }

private:
    std::variant<T, Error> m_state;
};

// Result of an operation that yields nothing but may fail.
template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)) {}

    static Result fail(QString message, int code = 0) { return Error{std::move(message), code}; }

    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *m_error; }
    QString errorText() const { return ok() ? QString() : m_error->message; }

private:
    std::optional<Error> m_error;
};

using Status = Result<void>;

inline Error fail(QString message, int code = 0) {
    return Error{std::move(message), code};
}

} // namespace core
