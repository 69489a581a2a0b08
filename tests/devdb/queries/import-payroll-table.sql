 Select * from SIM958
