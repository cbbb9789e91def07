// The engine's query definition as the data server receives it: its tables, its required
// fields and its parameters with their values. Everything else travels as defaults.
#pragma once

#include "javaapi.h"

void CopyQueryDefinition1ForJava(zdb::DbQueryDefinition1& target, const DbQueryDefinition* source);
void CopyQueryDefinition2ForJava(zdb::DbQueryDefinition2& target, const DbQueryDefinition* source);
// Appends one parameter with one value; nothing for a null parameter. The engine's records
// are only read.
void CopyParameterForJava(zdb::DbQueryDefinition2& target, const DbParameterInfo* parameter,
                          const ::DbValue* value);
