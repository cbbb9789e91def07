#pragma once
// The data layer in one include.
#include <ado/command.h>
#include <ado/connection.h>
#include <ado/error.h>
#include <ado/procedures.h>
#include <ado/quote.h>
#include <ado/recordset.h>
#include <ado/types.h>
