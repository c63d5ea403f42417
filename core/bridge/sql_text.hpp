#pragma once
#include <string_view>

// Reading SQL text without running it: what the SQL bridge needs to know before it runs the
// statements of a text in a transaction or a savepoint of its own.
namespace tivra::bridge {

// The text after any white space, comments ("-- …" to the end of the line, "/* … */") and
// empty statements (";") at its start.
std::string_view skip_blank_sql(std::string_view text);

// Whether a statement begins, ends or marks a transaction: its first word is BEGIN, COMMIT,
// END, ROLLBACK, SAVEPOINT or RELEASE, in any letter case.
bool is_transaction_statement(std::string_view statement);

}  // namespace tivra::bridge
