-- Time deposits at the banks with their periods, and the exchange rates of the currencies.

-- One row per deposit; Deposit_Code is the number people know it by (not unique).
-- Deposit_Returns_Type: 0 the return goes to the current account, 1 it is added to the
-- deposit.
CREATE TABLE tblDeposits (
  Deposit_ID             INTEGER PRIMARY KEY AUTOINCREMENT,
  Deposit_Code           INTEGER,
  Deposit_Person_ID      INTEGER REFERENCES tblSuppClientDonator (Person_ID),
  Deposit_Value          MONEY,
  Deposit_Percentage     DECIMAL(9, 4),
  Deposit_Returns        MONEY,
  Deposit_Returns_Type   SMALLINT CHECK (Deposit_Returns_Type IN (0, 1)),
  Deposit_Bank_ID        INTEGER REFERENCES tblBank (Bank_ID),
  Deposit_Bank_Branch_ID INTEGER REFERENCES tblBankBranch (BankBranch_ID),
  Deposit_Bank_Acc_ID    INTEGER REFERENCES tblBankAccountNo (BankBranchAccNoID),
  User_ID                INTEGER
);
CREATE INDEX IX_tblDeposits_Code ON tblDeposits (Deposit_Code);

-- The periods of a deposit, in the order they were entered (their key); they go with the
-- deposit. Deposit_Status: Null the opening period, 0 a renewal, 1 a closed period.
CREATE TABLE tblDepositsTime (
  DepositTime_ID     INTEGER PRIMARY KEY AUTOINCREMENT,
  Deposit_ID         INTEGER NOT NULL REFERENCES tblDeposits (Deposit_ID) ON DELETE CASCADE,
  Deposit_Start_Date DATETIME,
  Deposit_End_Date   DATETIME,
  Deposit_Status     SMALLINT CHECK (Deposit_Status IN (0, 1))
);
CREATE INDEX IX_tblDepositsTime_Deposit ON tblDepositsTime (Deposit_ID, DepositTime_ID);

-- The rate of a currency other than the local one on a date; several rates may share a
-- date. Cur_Code is the number the rates screen's search looks a rate up by.
CREATE TABLE tblCurrencyExchange (
  Exc_ID    INTEGER PRIMARY KEY AUTOINCREMENT,
  Cur_ID    INTEGER REFERENCES tblCurrencies (Cur_ID) CHECK (Cur_ID > 1),
  Exc_Date  DATETIME,
  Exc_value DECIMAL(18, 6),
  Usr_ID    INTEGER,
  Cur_Code  INTEGER
);
CREATE INDEX IX_tblCurrencyExchange_Cur ON tblCurrencyExchange (Cur_ID, Exc_Date);
