#pragma once
// The two macros that turn a settings field list into members and visits. A field list is a macro
// taking FIELD and giving one FIELD(type, name, initial...) row per field, in declaration order;
// the initial value is the rest of the row, so it may hold commas ({1.0, 1.0, 1.0}).
// Pure macros; nothing to own and no thread rules.

// Declares a listed field as a direct member with its initial value, so that designated
// initialisers still name it.
#define QM_RECORD_FIELD_DECLARATION(type, name, ...) type name{__VA_ARGS__};

// Visits a listed field as visit(name, member); expects `visit` and `record` in scope.
#define QM_RECORD_FIELD_VISIT(type, name, ...) visit(#name, record.name);
