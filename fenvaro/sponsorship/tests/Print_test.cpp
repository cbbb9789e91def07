#include "ReceiptFixture.h"
