#pragma once
// Everything the programs use of the database access library.

#include "platform/rowgate/CAdoConnection.h"
#include "platform/rowgate/CAdoRecordSet.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/CTransactionGuard.h"
#include "platform/rowgate/SqlText.h"
