#pragma once
// Errors of the data layer: the provider's numbers that the screens test, and the exception
// through which they reach the caller (the caller's error handler reads them; vb::Err() is set
// too, as a raised error sets the current error).

#include <QString>
#include <cstdint>
#include <stdexcept>

namespace ado {

namespace hr {
constexpr std::int32_t code(std::uint32_t v) { return static_cast<std::int32_t>(v); }
// A write or delete refused by the database: linked rows, a duplicate key, a missing value
// for a required column, a failed check.
inline constexpr std::int32_t IntegrityViolation = code(0x80040E2F);
// The connection to the database was lost; also several-step failures.
inline constexpr std::int32_t LostConnection = code(0x80040E21);
// Unspecified failure; also the failure to open a connection.
inline constexpr std::int32_t Fail = code(0x80004005);
// The command text cannot be run (syntax, unknown column, failure raised by the database).
inline constexpr std::int32_t ErrorsInCommand = code(0x80040E14);
// A table, view or procedure of that name does not exist.
inline constexpr std::int32_t NoSuchObject = code(0x80040E37);
// A value cannot be converted (convert(int, 'abc'), text into a number column).
inline constexpr std::int32_t CantConvertValue = code(0x80040E07);
// Waiting for another writer took longer than the command time-out.
inline constexpr std::int32_t Timeout = code(0x80040E31);
// The row to update or delete is no longer in the database.
inline constexpr std::int32_t RowNotFound = code(0x80040E38);
// The current row was deleted.
inline constexpr std::int32_t RowDeleted = code(0x80040E23);
// A field was given a value of the wrong type.
inline constexpr std::int32_t TypeMismatch = code(0x80020005);
// Only one transaction at a time; commit or roll back without one.
inline constexpr std::int32_t TransactionActive = code(0x8004D013);
inline constexpr std::int32_t NoTransaction = code(0x8004D00E);

// The data layer's own errors (as the component numbers them).
inline constexpr std::int32_t ArgumentsWrong = code(0x800A0BB9);     // 3001
inline constexpr std::int32_t BofOrEof = code(0x800A0BCD);           // 3021
inline constexpr std::int32_t ClosedInTransaction = code(0x800A0CAE); // 3246
inline constexpr std::int32_t NotUpdatable = code(0x800A0CB3);        // 3251
inline constexpr std::int32_t ItemNotFound = code(0x800A0CC1);        // 3265
inline constexpr std::int32_t ObjectClosed = code(0x800A0E78);        // 3704
inline constexpr std::int32_t ObjectOpen = code(0x800A0E79);          // 3705
inline constexpr std::int32_t NoConnection = code(0x800A0E7D);        // 3709
} // namespace hr

// The exact description of closing a connection while its transaction is open.
inline constexpr const char* ClosedInTransactionText =
    "Connection object cannot be explicitly closed while in a transaction.";

struct ErrorInfo {
    std::int32_t Number = 0;
    QString Description;
    QString Source;
    QString SQLState;
    int NativeError = 0;
};

class Error : public std::runtime_error {
public:
    explicit Error(ErrorInfo info);
    Error(std::int32_t number, const QString& description, const QString& source = {});

    std::int32_t number() const { return info_.Number; }
    const QString& description() const { return info_.Description; }
    const QString& source() const { return info_.Source; }
    const ErrorInfo& info() const { return info_; }

private:
    ErrorInfo info_;
};

// A refusal for linked rows or a duplicate key, whichever number a screen tests for it.
inline bool isIntegrityViolation(std::int32_t number)
{
    return number == hr::IntegrityViolation;
}

} // namespace ado
