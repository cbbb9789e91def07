-- The money lines with their bank's, branch's, account number's and currency's names were a
-- view of four left joins that the bank reports once joined; they read the tables now, and
-- nothing reads the view.
DROP VIEW IF EXISTS RptVWMoneyLineBank;
