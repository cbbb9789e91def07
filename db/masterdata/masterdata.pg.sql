-- The user's department and employee, which the users' table could not name before.
ALTER TABLE tblUsers ADD FOREIGN KEY (Dep_ID) REFERENCES tblDepartment (Dep_ID);
ALTER TABLE tblUsers ADD FOREIGN KEY (EmpID) REFERENCES tblEmployees (Emp_ID);

-- The documents' references to the tables made here.
ALTER TABLE tblTransHeaders ADD FOREIGN KEY (Dest_ID) REFERENCES tblDepartment (Dep_ID);
ALTER TABLE tblTransHeaders ADD FOREIGN KEY (Dep_ID) REFERENCES tblDepartment (Dep_ID);
ALTER TABLE tblTransHeaders ADD FOREIGN KEY (Dest_Caller_ID) REFERENCES tblEmployees (Emp_ID);
ALTER TABLE tblTransHeaders ADD FOREIGN KEY (Currency_Type_ID) REFERENCES tblCurrencies (Cur_ID);
ALTER TABLE tblTransHeaders ADD FOREIGN KEY (Dest_Employee_ID) REFERENCES tblEmployees (Emp_ID);
ALTER TABLE tblTransHeaders ADD FOREIGN KEY (Dest_Manager_ID) REFERENCES tblEmployees (Emp_ID);
ALTER TABLE tblTransHeaders ADD FOREIGN KEY (Donation_Aim_ID) REFERENCES tblDonations (Don_ID);
ALTER TABLE tblTransDetailsMoney ADD FOREIGN KEY (Donation_Aim_ID) REFERENCES tblDonations (Don_ID);
ALTER TABLE tblTransDetailsMoney ADD FOREIGN KEY (Currency_Type_ID) REFERENCES tblCurrencies (Cur_ID);
ALTER TABLE tblTransDetailsMoney ADD FOREIGN KEY (Msroof_ID) REFERENCES tblMsroofatType (Msroof_ID);
ALTER TABLE tblDetailsDep ADD FOREIGN KEY (Dep_Employee_ID) REFERENCES tblEmployees (Emp_ID);
ALTER TABLE tblDetailsDep ADD FOREIGN KEY (Dep_Manager_ID) REFERENCES tblEmployees (Emp_ID);
ALTER TABLE tblDetailsDep ADD FOREIGN KEY (Revisor_ID) REFERENCES tblEmployees (Emp_ID);
ALTER TABLE tblDetailsDep ADD FOREIGN KEY (StoreKeeper_ID) REFERENCES tblEmployees (Emp_ID);
ALTER TABLE tblDetailsDest ADD FOREIGN KEY (Dest_Employee_ID) REFERENCES tblEmployees (Emp_ID);
ALTER TABLE tblDetailsDest ADD FOREIGN KEY (Dest_Manager_ID) REFERENCES tblEmployees (Emp_ID);
ALTER TABLE tblDetailsDest ADD FOREIGN KEY (Dest_Revisor_ID) REFERENCES tblEmployees (Emp_ID);
ALTER TABLE tblDetailsDest ADD FOREIGN KEY (Dest_StoreKeeper_ID) REFERENCES tblEmployees (Emp_ID);
ALTER TABLE tblDetailsDest ADD FOREIGN KEY (Dest_Sec_Emp_ID) REFERENCES tblEmployees (Emp_ID);
